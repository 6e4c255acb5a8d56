// The source's fingerprint, taken by the core in a worker of its own as soon as the player has
// chosen the disc: the seed hash needs every byte of it, and reading them is most of a run's time
// in a browser. Messages out: {progress} (a fraction), then {fingerprint} or {failed}.
import PebblestormCore from './pebblestorm-core.mjs';
import { sweepingReads } from './player_reads.js';

const kPlayer = '/player';
const kPrinted = 'Source fingerprint: ';
// Progress at most this often, in bytes read.
const kProgressStep = 64 << 20;

onmessage = async ({ data: { disc } }) => {
  let fingerprint = null;
  const errors = [];
  const core = await PebblestormCore({
    print: (line) => {
      if (line.startsWith(kPrinted)) fingerprint = line.slice(kPrinted.length);
    },
    printErr: (line) => errors.push(line),
  });
  let read = 0;
  let shown = 0;
  sweepingReads(core, (got) => {
    read += got;
    if (read - shown >= kProgressStep) {
      shown = read;
      postMessage({ progress: read / disc.size });
    }
  });
  core.FS.mkdir(kPlayer);
  core.FS.mount(core.WORKERFS, { files: [disc] }, kPlayer);
  if (core.callMain(['--fingerprint', `${kPlayer}/${disc.name}`]) === 0 && fingerprint !== null) postMessage({ fingerprint });
  else postMessage({ failed: errors.join('\n') });
};
