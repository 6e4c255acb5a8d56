// One run of the core in a worker of its own: the page ends the worker to cancel, which leaves
// nothing behind (every file of the run is in the worker's memory or the player's own files,
// read only). Messages in: the run's request, then {fingerprint}: the disc's fingerprint taken
// ahead (fingerprint.js), or null for the run to take it itself. Messages out: {line},
// {progress: {stage, fraction}}, then {done} or {failed}.
import PebblestormCore from './pebblestorm-core.mjs';
import { assembledImage } from './assembled_image.js';

const kPlayer = '/player'; // the player's files, read in place (WORKERFS)
const kWork = '/work'; // the run's folder: shipped Data/, links to the player's files, outputs
const kOut = 'out';

const say = (message) => postMessage(message);

// The player's files are read through FileReaderSync, which gives each read a new buffer. During
// the run's one long call the worker's collector frees those only late (on the full-size image
// the worker held a gigabyte of them); a burst of short-lived objects after every 32 MiB read
// sets off a young-generation collection, which frees them as it goes.
const kReadBetweenSweeps = 32 << 20;
const kSweepObjects = 200000;

function sweepingReads(core) {
  const read = core.WORKERFS.stream_ops.read;
  let readSinceSweep = 0;
  let object = null; // the burst's objects go here, so none is optimized away
  core.WORKERFS.stream_ops.read = (stream, buffer, offset, length, position) => {
    const got = read(stream, buffer, offset, length, position);
    readSinceSweep += got;
    if (readSinceSweep >= kReadBetweenSweeps) {
      for (let i = 0; i < kSweepObjects; ++i) object = { i };
      readSinceSweep = 0;
    }
    return got;
  };
}

// The setup below runs while the fingerprint may still be being taken; the run waits for it.
let giveFingerprint;
const fingerprintGiven = new Promise((resolve) => {
  giveFingerprint = resolve;
});

function printed(line) {
  const progress = /^progress: (.+) ([0-9.e+-]+)$/.exec(line);
  if (progress) say({ progress: { stage: progress[1], fraction: Number(progress[2]) } });
  else say({ line });
}

async function shippedData(core) {
  const names = await (await fetch('Data/files.json')).json();
  core.FS.mkdir(`${kWork}/Data`);
  for (const name of names) {
    const bytes = new Uint8Array(await (await fetch(`Data/${name}`)).arrayBuffer());
    core.FS.writeFile(`${kWork}/Data/${name}`, bytes);
  }
}

function makeFolders(core, path) {
  let at = '';
  for (const part of path.split('/').slice(0, -1)) {
    at += (at ? '/' : '') + part;
    if (!core.FS.analyzePath(`${kWork}/${at}`).exists) core.FS.mkdir(`${kWork}/${at}`);
  }
}

// The disc and the files of the player's folder (paths inside it) appear in the run's folder as
// links, so the run reads them where they are; a folder's file wins over a shipped one.
function linkPlayerFiles(core, disc, folderFiles) {
  const blobs = [{ name: `disc/${disc.name}`, data: disc }];
  for (const { path, file } of folderFiles) blobs.push({ name: `folder/${path}`, data: file });
  core.FS.mkdir(kPlayer);
  core.FS.mount(core.WORKERFS, { blobs }, kPlayer);
  core.FS.symlink(`${kPlayer}/disc/${disc.name}`, `${kWork}/${disc.name}`);
  for (const { path } of folderFiles) {
    makeFolders(core, path);
    const target = `${kWork}/${path}`;
    if (core.FS.analyzePath(target).exists) core.FS.unlink(target);
    core.FS.symlink(`${kPlayer}/folder/${path}`, target);
  }
}

const kPieces = `${kWork}/pieces.json`;
// The image, then the log and the page the run wrote beside it.
function outputs(core) {
  const written = core.FS.readdir(`${kWork}/${kOut}`)
    .filter((name) => name !== '.' && name !== '..' && !name.endsWith('.partial'))
    .map((name) => ({ name, blob: new Blob([core.FS.readFile(`${kWork}/${kOut}/${name}`)]) }));
  return [assembledImage(core, kPieces), ...written];
}

// The module and the shipped files are loaded as soon as the worker starts, which the page does
// ahead of the run.
const errors = [];
const prepared = (async () => {
  const core = await PebblestormCore({
    print: printed,
    printErr: (line) => (line.startsWith('progress: ') ? printed(line) : errors.push(line)),
  });
  sweepingReads(core);
  core.FS.mkdir(kWork);
  await shippedData(core);
  return core;
})();

onmessage = async ({ data: { disc, folderFiles, customFlags, args, makeKit, fingerprint } }) => {
  if (fingerprint !== undefined) {
    giveFingerprint(fingerprint);
    return;
  }
  let core;
  try {
    core = await prepared;
  } catch (error) {
    say({ failed: `error: the run could not start: ${error.message}` });
    return;
  }
  linkPlayerFiles(core, disc, folderFiles);
  // The custom flags kept in the browser are the player's latest: they win over a folder's file.
  if (customFlags) {
    const custom = `${kWork}/Data/custom.json`;
    if (core.FS.analyzePath(custom).exists) core.FS.unlink(custom);
    core.FS.writeFile(custom, JSON.stringify(customFlags));
  }
  core.FS.mkdir(`${kWork}/${kOut}`);
  core.FS.chdir(kWork);
  if (makeKit && core.callMain(['--progress', '--make-kit', disc.name]) !== 0) {
    say({ failed: errors.join('\n') });
    return;
  }
  const known = await fingerprintGiven;
  const ahead = known ? ['--source-fingerprint', known] : [];
  const code = core.callMain(['--progress', '--pieces', kPieces, ...ahead, ...args.before, disc.name, kOut, ...args.after]);
  if (code !== 0) say({ failed: errors.join('\n') });
  else {
    try {
      say({ done: outputs(core) });
    } catch (error) {
      say({ failed: `error: ${error.message}` });
    }
  }
};
