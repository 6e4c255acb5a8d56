// The flag catalogues of Data/ and the custom flags kept in this browser, and the flagset text
// read and printed by the core's own functions (through the module on this page).
import PebblestormCore from './pebblestorm-core.mjs';

const kCatalogues = [
  { tab: 'Standard Flags', file: 'Data/standard.json' },
  { tab: 'Special Flags', file: 'Data/special.json' },
  { tab: 'Gecko Codes', file: 'Data/gecko.json' },
  { tab: 'Custom Flags', file: 'Data/custom.json' },
];
const kCustomKey = 'pebblestorm.customFlags';

const core = await PebblestormCore({ print: () => {}, printErr: () => {} });
const call = (name, value) => JSON.parse(core.ccall(name, 'string', ['string'], [value]));

export const readFlagset = (text, known) => call('pebble_read_flagset', JSON.stringify({ text, known }));
export const printFlagset = (choices) => call('pebble_print_flagset', JSON.stringify(choices));
const itemName = (name) => JSON.parse(core.ccall('pebble_item_name', 'string', ['string'], [name]));

// Why the kit described by `description` (the text of a kit folder's Data/kit.json, or null for a
// full kit) cannot run each of `commands`: a reason or null for each.
export function kitRefusals(description, commands) {
  const kit = '/kit';
  if (!core.FS.analyzePath(kit).exists) core.FS.mkdirTree(`${kit}/Data`);
  if (core.FS.analyzePath(`${kit}/Data/kit.json`).exists) core.FS.unlink(`${kit}/Data/kit.json`);
  if (description !== null) core.FS.writeFile(`${kit}/Data/kit.json`, description);
  core.FS.chdir(kit);
  return call('pebble_kit_refusals', JSON.stringify(commands));
}

export function storedCustomFlags() {
  try {
    return JSON.parse(localStorage.getItem(kCustomKey) || 'null');
  } catch {
    return null;
  }
}

export function storeCustomFlags(catalogue) {
  localStorage.setItem(kCustomKey, JSON.stringify(catalogue));
}

// [{tab, rows: [{name, item, commands, description}]}]: the custom tab is the stored one when the
// player imported one, else the shipped file.
export async function loadCatalogues() {
  const stored = storedCustomFlags();
  const tabs = [];
  for (const { tab, file } of kCatalogues) {
    const entries = tab === 'Custom Flags' && stored ? stored : await (await fetch(file)).json();
    const rows = Object.entries(entries).map(([name, entry]) => ({
      name,
      item: itemName(name),
      commands: entry.Commands,
      description: entry.Description || '',
    }));
    tabs.push({ tab, rows });
  }
  return tabs;
}

// The custom catalogue as a file to save: the shape of Data/custom.json.
export function customCatalogueFile(tabs) {
  const custom = tabs.find((t) => t.tab === 'Custom Flags');
  const entries = {};
  for (const row of custom.rows) entries[row.name] = { Commands: row.commands, Description: row.description };
  return new Blob([JSON.stringify(entries, null, 4) + '\n'], { type: 'application/json' });
}
