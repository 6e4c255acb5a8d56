// The page: one screen at a time (setup, running, result); each run in a fresh worker, started
// ahead of it (while the player chooses the run, the worker loads the module and the shipped files).
import { showSetup, showRefusal } from './screens/setup.js';
import { showMessage, showProgress, showRunning } from './screens/running.js';
import { showResult } from './screens/result.js';
import { fingerprintOf } from './fingerprint.js';

const kScreens = ['setup', 'running', 'result'];
const show = (screen) => {
  for (const id of kScreens) document.getElementById(id).hidden = id !== screen;
};

// The command line's words for the request: the flagset form, with the files asked for.
function runArguments(request) {
  const before = [];
  if (request.log) before.push('--log');
  if (request.report) before.push('--report');
  before.push('--flagset', request.flagset);
  return { before, after: [] };
}

function startWorker() {
  const worker = new Worker('worker.js', { type: 'module' });
  worker.onerror = (event) => {
    worker.startFailed = event.message || 'the run could not start';
  };
  return worker;
}
let nextWorker = startWorker();

function run(request) {
  const worker = nextWorker;
  let seedHash = '';
  // The next run's worker starts once this one has ended, so the two never take memory at once.
  const ended = () => {
    worker.terminate();
    nextWorker = startWorker();
  };
  const back = (refusal) => {
    ended();
    show('setup');
    showRefusal(refusal);
  };
  showRunning(() => back('Cancelled; nothing was written.'));
  show('running');
  // Until the run's own stages begin, the stage is the disc's reading for its fingerprint.
  let runStarted = false;
  const ahead = fingerprintOf(request.disc, (fraction) => runStarted || showProgress({ stage: 'reading the disc', fraction }));
  worker.onmessage = ({ data }) => {
    if (data.progress) {
      runStarted = true;
      showProgress(data.progress);
    }
    if (data.line !== undefined) {
      if (data.line.startsWith('Seed hash: ')) seedHash = data.line.slice('Seed hash: '.length);
      showMessage(data.line);
    }
    if (data.failed !== undefined) back(data.failed);
    if (data.done) {
      ended();
      showResult({ seedHash, flagset: request.flagset, files: data.done }, () => show('setup'));
      show('result');
    }
  };
  worker.onerror = (event) => back(`The run stopped: ${event.message}`);
  if (worker.startFailed) {
    back(`The run stopped: ${worker.startFailed}`);
    return;
  }
  const { disc, folderFiles, customFlags, makeKit } = request;
  worker.postMessage({ disc, folderFiles, customFlags, makeKit, args: runArguments(request) });
  (ahead ?? Promise.resolve(null)).then((fingerprint) => worker.postMessage({ fingerprint }));
}

await showSetup(run);
show('setup');
