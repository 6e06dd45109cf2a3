// The page in Debian's headless chromium at a phone's viewport, with touch: load it, tap
// Tournament, a pick and Start, probe a picture mid-race, reload in the middle of Track2 and
// continue through the resume prompt, finish on the standings; a second tab is refused. Then the
// page is installable (its manifest, its icons, chromium's own check) and, with the server
// stopped, comes back from its service worker.
//   node tests/web/page_test.mjs URL SHOTS-DIR SERVER-PID
// The taps are at the buttons' places at 390x844 (marbles --ui-rects --size 390x844). The
// game's report (--report) on the console says which scene is on.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';

const [url, shots, serverPid] = process.argv.slice(2);
mkdirSync(shots, { recursive: true });
const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ' (' + detail + ')' : ''}`);
}

const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
              '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                         userDataDir: `${shots}/profile` });
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const pageUrl = url + '?report';

async function openPage() {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  return page;
}
async function waitForLine(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const line = page.lines.find(test);
    if (line) return line;
    await new Promise((r) => setTimeout(r, 100));
  }
  return null;
}
// The bounds below are generous: on a busy machine the software renderer can take a third of a
// second for a frame, and the game then runs slower than the clock.
// Waits for a scene as a player would: tapping, every few seconds, at (x, y), by default where a
// track's Start and its button to go on after the race are (nothing is there during a race). A
// tap while a loading cover fades is caught by the cover, so the taps go on.
async function playUntil(page, scene, seconds, x = 195, y = 786) {
  const end = Date.now() + seconds * 1000;
  const wanted = (l) => l === 'scene ' + scene || (scene === 'a track' && /^scene Track[123]$/.test(l));
  while (Date.now() < end) {
    if (page.lines.some(wanted)) return true;
    await tap(page, x, y);
    await waitForLine(page, wanted, 4);
  }
  return false;
}
const tap = (page, x, y) => page.touchscreen.tap(x, y);
const pause = (s) => new Promise((r) => setTimeout(r, s * 1000));
// The canvas's pixels at CSS point (x, y), through a screenshot.
async function shot(page, name) {
  const file = `${shots}/${name}.png`;
  await page.screenshot({ path: file });
  return file;
}

let page = await openPage();
const loadStart = Date.now();
await page.goto(pageUrl);
const menu = await waitForLine(page, (l) => l === 'scene Menu' || l.startsWith('[info] AdManager.Initialize'), 120);
check('the page loads the game and its menu', !!menu, `${((Date.now() - loadStart) / 1000).toFixed(1)} s`);
writeFileSync(`${shots}/load-seconds.txt`, String((Date.now() - loadStart) / 1000));
await pause(3);  // the menu's cover fades
await shot(page, 'menu-portrait');

// Tournament; on a slow machine the menu's loading cover may still catch the first taps.
check('a tap on Tournament starts Track1', await playUntil(page, 'Track1', 60, 195, 371));
await pause(2);
await tap(page, 178, 706);  // the pick: nem
await pause(0.5);
await tap(page, 195, 786);  // Start
await pause(6);
const file = await shot(page, 'race-portrait');
// Mid-race the picture is the track, not one flat colour: many distinct colours.
const colours = await page.evaluate(async (src) => {
  const img = new Image();
  img.src = src;
  await img.decode();
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const data = g.getImageData(0, 0, c.width, c.height).data;
  const seen = new Set();
  for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
  return seen.size;
}, 'data:image/png;base64,' + (await page.screenshot({ encoding: 'base64' })));
check('mid-race the picture shows the track', colours > 40, `${colours} colours; ${file}`);

await page.setViewport({ ...phone, width: 844, height: 390, isLandscape: true });
await pause(2);
await shot(page, 'race-landscape');
await page.setViewport(phone);

check('Track1 ends and Track2 starts', await playUntil(page, 'Track2', 600));
await pause(3);
await tap(page, 195, 786);  // Start
await pause(8);
page.lines.length = 0;
await page.reload();
const resumed = await waitForLine(page, (l) => l.startsWith('[info] AdManager.Initialize'), 60);
check('the page reloads mid-race', !!resumed);
await pause(4);
await shot(page, 'resume-prompt');
check('the resume prompt continues the tournament on a track', await playUntil(page, 'a track', 60, 107, 522),
      page.lines.filter((l) => l.startsWith('scene') || l.startsWith('resume')).join(' | '));

// A second tab with the same game is refused, saying why.
const second = await openPage();
await second.goto(pageUrl);
await pause(2);
const refusal = await second.$eval('#status', (e) => (e.hidden ? '' : e.textContent));
check('a second tab is refused', /another tab/.test(refusal), refusal);
await second.close();

const finished = await playUntil(page, 'Standings', 1200);
check('the tournament finishes on the standings', finished, page.lines.filter((l) => l.startsWith('race ')).join(' | '));
await pause(3);
await shot(page, 'standings');
const errors = page.lines.filter((l) => l.startsWith('pageerror') || l.startsWith('[error]'));
check('no errors on the console', errors.length === 0, errors.slice(0, 3).join(' | '));
writeFileSync(`${shots}/console.txt`, page.lines.join('\n') + '\n');

// Installable: the manifest's fields, its icons at the sizes it gives, and chromium's own check
// (where its DevTools protocol still has it).
const manifest = await page.evaluate(async () => {
  const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
  const icons = await Promise.all((m.icons || []).map(async (icon) => {
    const img = new Image();
    img.src = new URL(icon.src, document.baseURI).href;
    await img.decode().catch(() => {});
    return { ...icon, real: `${img.naturalWidth}x${img.naturalHeight}` };
  }));
  return { ...m, icons };
});
const badIcons = manifest.icons.filter((i) => i.type !== 'image/png' || i.sizes !== i.real);
const sizes = manifest.icons.map((i) => i.sizes);
check('the manifest names the app, its start and its display; its icons are PNGs of their sizes',
      manifest.name && manifest.short_name && manifest.start_url &&
          ['fullscreen', 'standalone', 'minimal-ui'].includes(manifest.display) && badIcons.length === 0 &&
          sizes.includes('192x192') && sizes.includes('512x512'),
      JSON.stringify({ name: manifest.name, start_url: manifest.start_url, display: manifest.display,
                       icons: manifest.icons.map((i) => `${i.src} ${i.sizes} (${i.real})`) }));
const cdp = await page.createCDPSession();
const installability = await cdp.send('Page.getInstallabilityErrors').catch(() => null);
if (installability) {
  const why = installability.installabilityErrors.map((e) => e.errorId);
  check("chromium's installability check passes", why.length === 0, why.join(', '));
}

// Offline after the first visit: the service worker controls the page and holds its files, so
// with the server stopped a reload brings back the page and the game.
const controlled = await page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return !!navigator.serviceWorker.controller;
});
check('a service worker controls the page', controlled);
process.kill(Number(serverPid));
await pause(1);
page.lines.length = 0;
await page.reload();
const offline = await waitForLine(page, (l) => /^scene /.test(l), 60);
check('with the server stopped the page and the game come back from the service worker', !!offline,
      offline || (await page.$eval('#status', (e) => e.textContent)));
await shot(page, 'offline');
await browser.close();
const failed = results.filter((r) => !r).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
