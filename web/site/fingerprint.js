// The chosen disc's fingerprint, taken in the background from the moment it is chosen (it depends
// on the disc alone, not on the seed or the flags). A run uses it only for that same File: a new
// choice starts again, and a File's bytes cannot change under it (reads of a file changed since
// it was chosen fail).
let taking = null; // {file, worker, done: Promise<hex | null>, fraction, onProgress}

const $ = (id) => document.getElementById(id);

function showState(state, text) {
  $('disc-state').dataset.state = state;
  $('disc-state').textContent = text;
}

export function takeFingerprint(file) {
  if (taking) taking.worker.terminate();
  taking = null;
  if (!file) {
    showState('none', '');
    return;
  }
  const worker = new Worker('fingerprint_worker.js', { type: 'module' });
  const current = { file, worker, fraction: 0, ready: false, onProgress: () => {} };
  const reading = () => `Reading your disc ahead of the run: ${Math.floor(current.fraction * 100)}%`;
  current.done = new Promise((resolve) => {
    // A failed fingerprint is left to the run, which reads the disc itself and names what is wrong.
    const end = (fingerprint) => {
      current.ready = true;
      worker.terminate();
      resolve(fingerprint);
    };
    worker.onmessage = ({ data }) => {
      if (taking !== current) return;
      if (data.progress !== undefined) {
        current.fraction = data.progress;
        current.onProgress(data.progress);
        showState('taking', reading());
      } else if (data.fingerprint !== undefined) {
        showState('ready', 'Your disc is read: a run starts at once.');
        end(data.fingerprint);
      } else {
        showState('failed', '');
        end(null);
      }
    };
    worker.onerror = () => {
      showState('failed', '');
      end(null);
    };
  });
  showState('taking', reading());
  worker.postMessage({ disc: file });
  taking = current;
}

// The fingerprint of `file` when it is the one being taken: a promise of its hex digits (null if
// it failed), and `onProgress` set to get the fraction read until it is done. Null for another file.
export function fingerprintOf(file, onProgress) {
  if (!taking || taking.file !== file) return null;
  taking.onProgress = onProgress;
  if (!taking.ready) onProgress(taking.fraction);
  return taking.done;
}
