// The page in the system's chromium, served by a real local HTTP server: the sample randomized
// through the page gives the command line's image, log and seed hash (SHA-1 equal), with the
// shipped kit and with the kit the page makes from the disc, with music, for two flagset texts
// (one preset in the address) and a custom flag imported from a catalogue file. The page makes no
// request outside its own files, and refuses a compressed, a trimmed and a foreign image with the
// command line's messages; rows the chosen kit cannot run are greyed with the command line's reason;
// Cancel ends a run and says nothing was written. The disc's fingerprint, taken ahead from the
// moment it is chosen, gives the same seed hash whether Randomize finds it ready or still being
// taken, and a disc chosen again is read again (the first one's fingerprint is not used).
// usage: node page_test.mjs SITE PEBBLESTORM PEBBLESTORM_SAMPLE [SHOTS]
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serveFolder } from './static_server.mjs';

const [site, cli, sampleBuilder, shots] = process.argv.slice(2);
const skip = (why) => {
  console.log(`skipped: ${why}`);
  process.exit(77);
};
if (!existsSync('/usr/bin/chromium')) skip('chromium is not installed');
if (!existsSync(join(site, 'index.html'))) skip(`no web build in ${site}; make it with scripts/build-web.sh`);
const puppeteer = await import('puppeteer-core')
  .then((module) => module.default)
  .catch(() => skip('puppeteer-core is not installed (scripts/build-web.sh runs npm ci in tests/web)'));
const work = mkdtempSync(join(tmpdir(), 'pebble-web-page.'));
let failures = 0;
const fail = (text) => {
  console.log(text);
  failures += 1;
};
const sha1 = (path) => createHash('sha1').update(readFileSync(path)).digest('hex');

function commandLine(folder, args) {
  const out = execFileSync(cli, args, { cwd: folder, encoding: 'utf8' });
  return /^Seed hash: (.*)$/m.exec(out)[1];
}

// The page's run from the setup screen to the saved files; returns the result screen's fields and
// the state of the disc's fingerprint when Randomize was pressed. With `ahead` 'ready' Randomize
// waits for the fingerprint; with `firstDisc` that one is chosen and read first.
async function pageRun(page, url, { disc, folder, flagset, custom, downloads, ahead, firstDisc }) {
  await page.goto(url + (flagset ? `#flagset=${encodeURIComponent(flagset)}` : ''));
  await page.waitForSelector('#flag-rows label');
  if (custom) {
    await (await page.$('#import-custom')).uploadFile(custom.file);
    await page.evaluate(() => [...document.querySelectorAll('#tabs button')].at(-1).click());
    await page.waitForSelector(`input[data-item="${custom.item}"]`);
    await page.click(`input[data-item="${custom.item}"]`);
  }
  if (folder) await (await page.$('#folder')).uploadFile(folder);
  await page.click('#write-log');
  if (firstDisc) {
    await (await page.$('#disc')).uploadFile(firstDisc);
    await page.waitForSelector('#disc-state[data-state="ready"]');
  }
  await (await page.$('#disc')).uploadFile(disc);
  if (ahead === 'ready') await page.waitForSelector('#disc-state[data-state="ready"]');
  const fingerprintAtRandomize = await page.evaluate(() => {
    const state = document.getElementById('disc-state').dataset.state;
    document.getElementById('randomize').click();
    return state;
  });
  await page.waitForFunction(() => !document.getElementById('result').hidden || !document.getElementById('refusal').hidden, { timeout: 120000 });
  const refusal = await page.$eval('#refusal', (p) => (p.hidden ? null : p.textContent));
  if (refusal !== null) return { refusal, fingerprintAtRandomize };
  const seedHash = await page.$eval('#seed-hash', (e) => e.textContent);
  const shownFlagset = await page.$eval('#result-flagset', (e) => e.textContent);
  const names = await page.$$eval('#files a', (links) => links.map((a) => a.download));
  for (const link of await page.$$('#files a')) await link.click();
  for (const name of names) {
    const path = join(downloads, name);
    for (let i = 0; i < 600 && !existsSync(path); ++i) await new Promise((r) => setTimeout(r, 100));
  }
  return { seedHash, flagset: shownFlagset, names, fingerprintAtRandomize };
}

const server = await serveFolder(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  execFileSync(sampleBuilder, [join(work, 'shipped'), '--music']);
  // Padded, so that its fingerprint is still being taken when Randomize is pressed at once.
  execFileSync(sampleBuilder, [join(work, 'bare'), '--music', '--no-kit', '--pad-to', String(96 << 20)]);
  // Another disc of the same name and size, chosen first.
  mkdirSync(join(work, 'first'));
  const firstDisc = join(work, 'first', 'melee.iso');
  const firstBytes = readFileSync(join(work, 'shipped', 'melee.iso'));
  firstBytes[firstBytes.length - 1] ^= 1;
  writeFileSync(firstDisc, firstBytes);
  writeFileSync(
    join(work, 'custom.json'),
    JSON.stringify({
      'Gecko Pair': {
        Commands: '|gecko_04005A00DEADBEEF| |gecko_C2005B00000000013860000100000000|',
        Description: 'two codes',
        Credit: 'the tests',
      },
    }),
  );
  const cases = [
    { what: 'shipped kit, preset flagset', folder: 'shipped', flagset: '/seed Flag Seed/ /random_attributes/ /random_elements/ /shuffle_balanced 30/', ahead: 'ready' },
    { what: 'kit made by the page', folder: 'bare', flagset: '/random_hitboxes/\r\n/seed other/ /shuffle_unbalanced 40/', ahead: 'taking' },
    { what: 'imported custom flag, disc chosen again', folder: 'shipped', flagset: '/seed custom/', custom: { file: join(work, 'custom.json'), item: 'gecko_pair' }, firstDisc, ahead: 'ready' },
  ];
  const requests = [];
  for (const c of cases) {
    const page = await browser.newPage();
    page.on('request', (r) => requests.push(r.url()));
    page.on('pageerror', (e) => fail(`${c.what}: the page failed: ${e.message}`));
    const downloads = mkdtempSync(join(work, 'downloads.'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const folder = join(work, c.folder);
    const got = await pageRun(page, url, { ...c, disc: join(folder, 'melee.iso'), folder, downloads });
    if (got.refusal !== undefined) {
      fail(`${c.what}: the page refused: ${got.refusal}`);
      continue;
    }
    if (got.fingerprintAtRandomize !== c.ahead) fail(`${c.what}: the fingerprint was ${got.fingerprintAtRandomize} at Randomize, not ${c.ahead}`);
    // The command line's run of the flagset the page shows, in a copy of the same folder.
    const copy = join(work, `cli-${c.folder}`);
    rmSync(copy, { recursive: true, force: true });
    cpSync(folder, copy, { recursive: true, verbatimSymlinks: true });
    if (c.custom) cpSync(c.custom.file, join(copy, 'Data', 'custom.json'));
    if (!existsSync(join(copy, 'Data', 'patched.dol'))) execFileSync(cli, ['--make-kit', 'melee.iso'], { cwd: copy });
    const cliHash = commandLine(copy, ['--log', '--flagset', got.flagset, 'melee.iso', 'out.iso']);
    const image = got.names.find((n) => n.endsWith('.iso'));
    const log = got.names.find((n) => n.endsWith('.json'));
    if (!image || !log) fail(`${c.what}: the page offered ${got.names.join(', ')}`);
    else {
      if (!image.endsWith(' - Pebblestorm v1.0.iso')) fail(`${c.what}: the image is named ${image}`);
      if (sha1(join(downloads, image)) !== sha1(join(copy, 'out.iso'))) fail(`${c.what}: the images differ`);
      if (sha1(join(downloads, log)) !== sha1(join(copy, 'out.json'))) fail(`${c.what}: the logs differ`);
    }
    if (got.seedHash !== cliHash) fail(`${c.what}: seed hash ${got.seedHash}, the command line's ${cliHash}`);
    await page.close();
  }
  const foreign = requests.filter((r) => !r.startsWith(url) && !r.startsWith('blob:') && !r.startsWith('data:'));
  if (foreign.length) fail(`requests outside the page's own files: ${foreign.join(', ')}`);

  // Cancel ends the run (its worker) and says that nothing was written.
  {
    const page = await browser.newPage();
    await page.goto(`${url}#flagset=${encodeURIComponent('/seed cancel/ /random_hitboxes/')}`);
    await page.waitForSelector('#flag-rows label');
    await (await page.$('#disc')).uploadFile(join(work, 'shipped', 'melee.iso'));
    await (await page.$('#folder')).uploadFile(join(work, 'shipped'));
    await page.click('#randomize');
    await page.click('#cancel');
    await page.waitForSelector('#setup:not([hidden])');
    const shown = await page.$eval('#refusal', (p) => p.textContent);
    const result = await page.$eval('#result', (r) => r.hidden);
    if (shown !== 'Cancelled; nothing was written.' || !result) fail(`cancel: the page shows "${shown}"`);
    await page.close();
  }

  // With a folder whose kit was made from the disc, the rows it cannot run are greyed with the
  // command line's reason for refusing them.
  {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForSelector('#flag-rows label');
    await (await page.$('#folder')).uploadFile(join(work, 'cli-bare'));
    await page.evaluate(() => document.querySelectorAll('#tabs button')[1].click());
    await page.waitForSelector('input[data-item="random_move_speeds"]:disabled');
    const shown = await page.$eval('input[data-item="random_move_speeds"]', (box) => box.parentElement.querySelector('.reason').textContent);
    let said = '';
    try {
      execFileSync(cli, ['--explain', '|animation_normal 0.8:1.25|'], { cwd: join(work, 'cli-bare'), stdio: 'pipe' });
    } catch (error) {
      said = error.stderr.toString();
    }
    // As the window words it: the command, then the command line's reason.
    const reason = /^error: (.*)$/m.exec(said)?.[1];
    if (!reason || shown !== `command |animation_normal 0.8:1.25|: ${reason}`) fail(`greyed row: the page gives "${shown}", the command line ${said}`);
    if (shots) await page.screenshot({ path: join(shots, 'greyed-rows.png'), fullPage: true });
    await page.close();
  }

  // Refusals read as the command line's, on the setup screen: a compressed image, a trimmed one
  // and another game, each beside the shipped kit as a player would keep them.
  const shipped = join(work, 'shipped');
  const clean = readFileSync(join(shipped, 'melee.iso'));
  const changed = (name, offset, text) => {
    const bytes = Buffer.from(clean);
    bytes.write(text, offset, 'latin1');
    writeFileSync(join(shipped, name), bytes);
    return true;
  };
  const dolphin = '/usr/games/dolphin-tool';
  const refusals = [
    { name: 'melee.rvz', make: () => existsSync(dolphin) && (execFileSync(dolphin, ['convert', '-u', join(work, 'dolphin-user'), '-f', 'rvz', '-i', 'melee.iso', '-o', 'melee.rvz', '-b', '131072', '-c', 'zstd', '-l', '5'], { cwd: shipped }), true) },
    { name: 'melee.nkit.iso', make: () => changed('melee.nkit.iso', 0x200, 'NKIT') },
    { name: 'other.iso', make: () => changed('other.iso', 0, 'GPBE8P') },
  ];
  for (const refusal of refusals) {
    if (!refusal.make()) {
      console.log(`${refusal.name}: skipped, dolphin-tool is not installed`);
      continue;
    }
    const page = await browser.newPage();
    const downloads = mkdtempSync(join(work, 'downloads.'));
    const got = await pageRun(page, url, { disc: join(shipped, refusal.name), folder: shipped, flagset: '/seed s/', downloads });
    let expected = '';
    try {
      execFileSync(cli, ['--flagset', '/seed s/', refusal.name, 'out.iso'], { cwd: shipped, stdio: 'pipe' });
    } catch (error) {
      expected = error.stderr.toString().trim();
    }
    if (!expected.startsWith('error: ') || got.refusal !== expected) {
      fail(`${refusal.name}: the page showed ${got.refusal}, the command line ${expected}`);
    }
    if (shots) await page.screenshot({ path: join(shots, `refusal-${refusal.name}.png`), fullPage: true });
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  if (!process.env.PEBBLE_KEEP) rmSync(work, { recursive: true, force: true });
  else console.log(`kept ${work}`);
}
if (failures) {
  console.log(`${failures} failed`);
  process.exit(1);
}
console.log('the page matched the command line in every case');
