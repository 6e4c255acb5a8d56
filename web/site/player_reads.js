// How the module reads the player's files (WORKERFS), shared by the run's worker and the
// fingerprint's.

// The player's files are read through FileReaderSync, which gives each read a new buffer. During
// the module's one long call the worker's collector frees those only late (on the full-size image
// the worker held a gigabyte of them); a burst of short-lived objects after every 32 MiB read
// sets off a young-generation collection, which frees them as it goes. `counted`, if given, gets
// the length of every read.
const kReadBetweenSweeps = 32 << 20;
const kSweepObjects = 200000;

export function sweepingReads(core, counted = () => {}) {
  const read = core.WORKERFS.stream_ops.read;
  let readSinceSweep = 0;
  let object = null; // the burst's objects go here, so none is optimized away
  core.WORKERFS.stream_ops.read = (stream, buffer, offset, length, position) => {
    const got = read(stream, buffer, offset, length, position);
    counted(got);
    readSinceSweep += got;
    if (readSinceSweep >= kReadBetweenSweeps) {
      for (let i = 0; i < kSweepObjects; ++i) object = { i };
      readSinceSweep = 0;
    }
    return got;
  };
}
