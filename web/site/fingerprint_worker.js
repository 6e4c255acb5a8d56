// The source's fingerprint, taken by the core in a worker of its own as soon as the player has
// chosen the disc: the seed hash needs every byte of it, and reading them is most of a run's time
// in a browser. The disc is streamed to the core (fingerprint_calls.cpp), which reads a File
// faster than the module's synchronous reads. Messages out: {progress} (a fraction), then
// {fingerprint} or {failed}.
import PebblestormCore from './pebblestorm-core.mjs';

const kPlayer = '/player';
// The most the core takes at once, and the stream's reads.
const kRoom = 4 << 20;
// Progress at most this often, in bytes read.
const kProgressStep = 64 << 20;

onmessage = async ({ data: { disc } }) => {
  const core = await PebblestormCore({ print: () => {}, printErr: () => {} });
  core.FS.mkdir(kPlayer);
  core.FS.mount(core.WORKERFS, { files: [disc] }, kPlayer);
  const room = core.ccall('pebble_fingerprint_begin', 'number', ['string', 'number'], [`${kPlayer}/${disc.name}`, kRoom]);
  if (room === 0) {
    postMessage({ failed: 'the disc could not be opened' });
    return;
  }
  const pass = core.cwrap('pebble_fingerprint_pass', null, ['number', 'number']);
  let offset = 0;
  let shown = 0;
  try {
    // Into one buffer, handed back and forth: a chunk of its own for each read would leave the
    // worker's collector hundreds of megabytes behind.
    const reader = disc.stream().getReader({ mode: 'byob' });
    let buffer = new ArrayBuffer(kRoom);
    for (;;) {
      const { done, value } = await reader.read(new Uint8Array(buffer));
      if (done) break;
      core.HEAPU8.set(value, room);
      pass(offset, value.length);
      offset += value.length;
      buffer = value.buffer;
      if (offset - shown >= kProgressStep) {
        shown = offset;
        postMessage({ progress: offset / disc.size });
      }
    }
  } catch {
    // What the stream did not give, the core reads itself as it finishes.
  }
  const fingerprint = core.ccall('pebble_fingerprint_finish', 'string', [], []);
  if (fingerprint) postMessage({ fingerprint });
  else postMessage({ failed: 'the disc could not be read' });
};
