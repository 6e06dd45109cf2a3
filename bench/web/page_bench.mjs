// The page's times in Debian's headless chromium at a phone's viewport: from the load to the
// game's menu, and the mean frame time over five seconds mid-race (requestAnimationFrame).
//   node bench/web/page_bench.mjs URL OUT-DIR
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';

const require = createRequire(new URL('../../tests/web/', import.meta.url));
const puppeteer = require('puppeteer-core');
const [url, out] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
              '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: `${out}/profile` });
const page = await browser.newPage();
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const lines = [];
page.on('console', (m) => lines.push(m.text()));
const start = Date.now();
await page.goto(url + '?report');
while (!lines.includes('scene Menu') && Date.now() - start < 120000) await new Promise((r) => setTimeout(r, 20));
console.log(`load-to-menu ${((Date.now() - start) / 1000).toFixed(2)}`);
await new Promise((r) => setTimeout(r, 3000));
await page.touchscreen.tap(195, 371);  // Tournament, then Start (marbles --ui-rects --size 390x844)
await new Promise((r) => setTimeout(r, 3000));
await page.touchscreen.tap(195, 786);
await new Promise((r) => setTimeout(r, 8000));
const ms = await page.evaluate(() => new Promise((resolve) => {
  let frames = 0;
  const t0 = performance.now();
  const tick = () => { ++frames; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else resolve((performance.now() - t0) / frames); };
  requestAnimationFrame(tick);
}));
console.log(`frame-ms ${ms.toFixed(1)}`);
await browser.close();
