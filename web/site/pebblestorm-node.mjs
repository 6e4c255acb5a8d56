// node pebblestorm-node.mjs [--log] [--report] [-C DIR] SOURCE OUTPUT SEED COMMANDS: the web
// module run under node on the host's files, as the command line runs. The host's root is
// mounted at /host and the run starts in the same folder there, so relative paths mean what
// they mean to the shell; absolute ones get the same prefix.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

// The module's node support reads these two names of a CommonJS script; an ES module has neither.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = dirname(fileURLToPath(import.meta.url));
const { default: PebblestormCore } = await import('./pebblestorm-core.mjs');

const kHost = '/host';
const hosted = (path) => (path.startsWith('/') ? kHost + path : path);

// Paths are the values of -C and --make-kit and the arguments after the options but the last
// two of a generation (SEED and COMMANDS); the flagset form has no such two.
const args = process.argv.slice(2);
let first = 0;
let flagset = false;
for (; first < args.length && args[first].startsWith('-'); ++first) {
  if (args[first] === '--flagset') flagset = true;
  if (['-C', '--make-kit'].includes(args[first]) && first + 1 < args.length) {
    args[first + 1] = hosted(args[first + 1]);
  }
  if (['-C', '--make-kit', '--flagset'].includes(args[first])) ++first;
}
const pathCount = flagset ? 2 : args.length - first - 2;
for (let i = first; i < first + pathCount && i < args.length; ++i) args[i] = hosted(args[i]);

const core = await PebblestormCore({
  // Given here: node's fetch cannot read a file: address.
  wasmBinary: readFileSync(new URL('./pebblestorm-core.wasm', import.meta.url)),
  print: (line) => process.stdout.write(line + '\n'),
  printErr: (line) => process.stderr.write(line + '\n'),
});
core.FS.mkdir(kHost);
core.FS.mount(core.NODEFS, { root: '/' }, kHost);
core.FS.chdir(kHost + process.cwd());
process.exitCode = core.callMain(args);
