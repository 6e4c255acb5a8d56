// The running screen: the stage and how far it is, the run's messages, and Cancel, which ends
// the worker at once.
const $ = (id) => document.getElementById(id);

export function showRunning(onCancel) {
  $('stage').textContent = 'Starting';
  $('progress').value = 0;
  $('messages').textContent = '';
  $('cancel').onclick = onCancel;
}

export function showProgress({ stage, fraction }) {
  $('stage').textContent = stage.charAt(0).toUpperCase() + stage.slice(1);
  $('progress').value = fraction;
}

export function showMessage(line) {
  $('messages').textContent += line + '\n';
}
