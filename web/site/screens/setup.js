// The setup screen: the player's files, the flag rows by catalogue, the shuffle, the seed and the
// flagset text, kept in step both ways, and the choices of files to write.
import {
  customCatalogueFile,
  kitRefusals,
  loadCatalogues,
  printFlagset,
  readFlagset,
  storeCustomFlags,
  storedCustomFlags,
} from '../flags.js';
import { takeFingerprint } from '../fingerprint.js';

const $ = (id) => document.getElementById(id);
const kSeedLength = 10;
const kSeedLetters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';

let tabs = [];
let shownTab = 0;
const ticked = new Set();
// Item -> why the chosen folder's game kit cannot run the flag.
let refused = new Map();

const knownItems = () => tabs.flatMap((t) => t.rows.map((r) => r.item));

function choices() {
  const on = $('shuffle-on').checked;
  return {
    seed: $('seed').value,
    items: knownItems().filter((item) => ticked.has(item)),
    percent: on ? Number($('shuffle-percent').value) || 0 : 0,
    balanced: $('shuffle-balanced').checked,
  };
}

function showFlagset() {
  $('flagset').value = printFlagset(choices());
  $('flagset-note').textContent = '';
}

// The text pasted or typed sets the rows, the shuffle and the seed; what no choice takes is named.
function takeFlagset() {
  const reading = readFlagset($('flagset').value, knownItems());
  ticked.clear();
  for (const item of reading.items) ticked.add(item);
  if (reading.seed !== null) $('seed').value = reading.seed;
  if (reading.balanced !== null) $('shuffle-balanced').checked = reading.balanced;
  $('shuffle-on').checked = reading.percent > 0;
  if (reading.percent > 0) $('shuffle-percent').value = reading.percent;
  $('flagset-note').textContent = reading.untaken || '';
  showRows();
}

function showRows() {
  const nav = $('tabs');
  nav.replaceChildren(
    ...tabs.map((t, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = t.tab;
      button.setAttribute('aria-selected', String(i === shownTab));
      button.onclick = () => {
        shownTab = i;
        showRows();
      };
      return button;
    }),
  );
  $('flag-rows').replaceChildren(
    ...tabs[shownTab].rows.map((row) => {
      const label = document.createElement('label');
      const reason = refused.get(row.item);
      label.className = reason ? 'flag unavailable' : 'flag';
      label.title = reason || row.description;
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = ticked.has(row.item);
      box.disabled = Boolean(reason);
      box.dataset.item = row.item;
      box.onchange = () => {
        if (box.checked) ticked.add(row.item);
        else ticked.delete(row.item);
        showFlagset();
      };
      label.append(box, ` ${row.name}`);
      if (reason) {
        const why = document.createElement('span');
        why.className = 'reason';
        why.textContent = reason;
        label.append(why);
      }
      return label;
    }),
  );
}

function drawnSeed() {
  const bytes = crypto.getRandomValues(new Uint8Array(kSeedLength));
  return Array.from(bytes, (b) => kSeedLetters[b % kSeedLetters.length]).join('');
}

// The player's folder as paths inside it (its own top folder left out).
function folderFiles() {
  return Array.from($('folder').files, (file) => ({
    path: file.webkitRelativePath.split('/').slice(1).join('/'),
    file,
  })).filter(({ path }) => path !== '');
}

// The rows the chosen folder's kit cannot run are greyed with the reason; without a folder the kit
// is made from the disc at the run, and the run names what it refuses.
async function checkKit() {
  const description = folderFiles().find(({ path }) => path === 'Data/kit.json');
  const text = description ? await description.file.text() : null;
  const rows = tabs.flatMap((t) => t.rows);
  const reasons = kitRefusals(text, rows.map((r) => r.commands));
  refused = new Map(rows.map((r, i) => [r.item, reasons[i]]).filter(([, reason]) => reason !== null));
  showRows();
}

async function importCustom(file) {
  const catalogue = JSON.parse(await file.text());
  storeCustomFlags(catalogue);
  tabs = await loadCatalogues();
  await checkKit();
  showFlagset();
}

function exportCustom() {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(customCatalogueFile(tabs));
  link.download = 'custom.json';
  link.click();
}

// Sets the screen up; `onRun` gets each request the Randomize button makes.
export async function showSetup(onRun) {
  tabs = await loadCatalogues();
  showRows();
  const preset = new URLSearchParams(location.hash.slice(1)).get('flagset');
  if (preset !== null) {
    $('flagset').value = preset;
    takeFlagset();
  } else {
    showFlagset();
  }
  $('flagset').oninput = takeFlagset;
  for (const id of ['seed', 'shuffle-on', 'shuffle-percent', 'shuffle-balanced']) $(id).oninput = showFlagset;
  $('copy-flagset').onclick = () => navigator.clipboard.writeText($('flagset').value);
  $('import-custom').onchange = () => $('import-custom').files[0] && importCustom($('import-custom').files[0]);
  $('export-custom').onclick = exportCustom;
  $('folder').onchange = checkKit;
  $('disc').onchange = () => takeFingerprint($('disc').files[0]);
  $('randomize').onclick = () => {
    const disc = $('disc').files[0];
    if (!disc) {
      showRefusal('Choose your clean disc image first.');
      return;
    }
    if ($('seed').value === '') {
      $('seed').value = drawnSeed();
      showFlagset();
    }
    showRefusal('');
    const files = folderFiles();
    onRun({
      disc,
      folderFiles: files,
      customFlags: storedCustomFlags(),
      makeKit: !files.some(({ path }) => path === 'Data/patched.dol'),
      flagset: $('flagset').value,
      log: $('write-log').checked,
      report: $('write-page').checked,
    });
  };
}

export function showRefusal(text) {
  $('refusal').hidden = text === '';
  $('refusal').textContent = text;
}
