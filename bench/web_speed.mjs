// The page's run in headless chromium: the time from Randomize to the download being ready and
// the peak memory of the browser's processes above what they held on a blank page (the page and
// its workers, including the one the page starts ahead of the run; the Blob's pieces are slices,
// not copies).
// WHEN is "at-once" (Randomize as soon as the disc is chosen, while its fingerprint is being taken)
// or "read" (Randomize once the page has read the disc ahead, as after choosing the flags).
// usage: node web_speed.mjs SITE FOLDER FLAGSET WHEN  (prints "seconds peak_mib cpu_seconds", the
// last the processor time the browser's processes took from Randomize to the download ready)
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from '../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';
import { serveFolder } from '../tests/web/static_server.mjs';

const [site, folder, flagset, when] = process.argv.slice(2);

// The sum over `pid` and every process below it of `measure` (given a process's id and its stat
// fields from the state on).
function treeSum(pid, measure) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {}
  }
  let total = 0;
  const visit = (p) => {
    try {
      total += measure(p, readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' '));
    } catch {}
    for (const c of children.get(p) || []) visit(c);
  };
  visit(pid);
  return total;
}

// Resident bytes, and processor seconds (user and system, in clock ticks of 1/100 s).
const treeResident = (pid) => treeSum(pid, (p) => Number(readFileSync(`/proc/${p}/statm`, 'utf8').split(' ')[1]) * 4096);
const treeCpu = (pid) => treeSum(pid, (p, fields) => (Number(fields[11]) + Number(fields[12])) / 100);

const server = await serveFolder(site);
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage();
  const pid = browser.process().pid;
  const before = treeResident(pid);
  let peak = before;
  const sampler = setInterval(() => {
    peak = Math.max(peak, treeResident(pid));
  }, 50);
  await page.goto(`http://127.0.0.1:${server.address().port}/#flagset=${encodeURIComponent(flagset)}`);
  await page.waitForSelector('#flag-rows label');
  await (await page.$('#folder')).uploadFile(folder);
  await (await page.$('#disc')).uploadFile(join(folder, 'melee.iso'));
  if (when === 'read') {
    await page.waitForSelector('#disc-state:is([data-state="ready"], [data-state="failed"])', { timeout: 0 });
    if ((await page.$eval('#disc-state', (p) => p.dataset.state)) !== 'ready') throw new Error('the page could not read the disc ahead');
  }
  const start = performance.now();
  const cpuBefore = treeCpu(pid);
  await page.click('#randomize');
  await page.waitForFunction(() => !document.getElementById('result').hidden || !document.getElementById('refusal').hidden, {
    timeout: 0,
    polling: 50,
  });
  const seconds = (performance.now() - start) / 1000;
  const cpu = treeCpu(pid) - cpuBefore;
  clearInterval(sampler);
  const refusal = await page.$eval('#refusal', (p) => (p.hidden ? null : p.textContent));
  if (refusal) throw new Error(refusal);
  console.log(`${seconds.toFixed(2)} ${((peak - before) / 2 ** 20).toFixed(0)} ${cpu.toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
