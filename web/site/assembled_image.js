// The run's image assembled from its pieces as a Blob: slices of the player's files, copies of the
// run's edited buffers out of the module's memory, and zeros; nothing of the source is copied
// but its smallest files.

// Each slice of a File costs the browser a registration of its own (about a tenth of a
// millisecond), and a disc holds thousands of small files: spans under 64 KiB that lie within
// 64 KiB of each other in the same file are read in one go and cut from the bytes read, which on
// the sample's disc leaves a few dozen reads and slices where there were two thousand slices.
const kSmallSpan = 64 << 10;
const kNearGap = 64 << 10;

const baseName = (path) => path.slice(path.lastIndexOf('/') + 1);

// A file of the run's folder as a Blob: the player's own File where it is one (read in place),
// else the bytes the run's folder holds.
function fileBlob(core, path) {
  const node = core.FS.lookupPath(path, { follow: true }).node;
  return node.contents instanceof Blob ? node.contents : new Blob([core.FS.readFile(path)]);
}

// The bytes of the small spans that have neighbours near them, by piece, read once per group.
function nearSmallSpans(pieces, fileOf) {
  const small = pieces
    .filter((piece) => piece.file !== undefined && piece.length < kSmallSpan)
    .sort((a, b) => (a.file === b.file ? a.offset - b.offset : a.file < b.file ? -1 : 1));
  const groups = [];
  for (const piece of small) {
    const last = groups.at(-1);
    if (last && last.file === piece.file && piece.offset - last.end <= kNearGap) {
      last.end = Math.max(last.end, piece.offset + piece.length);
      last.pieces.push(piece);
    } else {
      groups.push({ file: piece.file, start: piece.offset, end: piece.offset + piece.length, pieces: [piece] });
    }
  }
  const reader = new FileReaderSync();
  const bytesOf = new Map();
  for (const { file, start, end, pieces: near } of groups) {
    if (near.length < 2) continue;
    const bytes = new Uint8Array(reader.readAsArrayBuffer(fileOf(file).slice(start, end)));
    for (const piece of near) bytesOf.set(piece, bytes.subarray(piece.offset - start, piece.offset - start + piece.length));
  }
  return bytesOf;
}

// The image the list of pieces at `piecesPath` describes, and its name.
export function assembledImage(core, piecesPath) {
  const manifest = JSON.parse(core.FS.readFile(piecesPath, { encoding: 'utf8' }));
  const files = new Map();
  const fileOf = (path) => {
    if (!files.has(path)) files.set(path, fileBlob(core, path));
    return files.get(path);
  };
  const near = nearSmallSpans(manifest.pieces, fileOf);
  let end = 0;
  const parts = manifest.pieces.map((piece) => {
    // Front to back with no gap: a piece anywhere else would shift every byte behind it.
    if (piece.at !== end) throw new Error(`the image's piece at ${piece.at} does not follow the last, which ends at ${end}`);
    end += piece.length;
    if (piece.file !== undefined) return near.get(piece) ?? fileOf(piece.file).slice(piece.offset, piece.offset + piece.length);
    if (piece.address !== undefined) return core.HEAPU8.slice(piece.address, piece.address + piece.length);
    return new Blob([new Uint8Array(piece.length)]);
  });
  const blob = new Blob(parts, { type: 'application/octet-stream' });
  if (blob.size !== manifest.length) throw new Error(`the image came to ${blob.size} bytes, not ${manifest.length}`);
  return { name: baseName(manifest.image), blob };
}
