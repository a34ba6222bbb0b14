// The steps of a family's first visit, shared by the browser tests: each is done by touch.
import assert from 'node:assert/strict';
import { expectOverlayAt, closeOverlay } from './overlay.mjs';

export const homeLabels = ['playfrm', 'home'];

export const player = { name: 'Mia Tablet', password: 'kite & boat 7', email: 'mia@example.org' };

// Through loading and the intro to the login screen.
export async function reachLogin(game) {
  await game.waitForObject('mcLogin/mc_Register', 90000);
}

export async function closePopup(game, container) {
  await game.waitForObject(`${container}/popupmc/popup_close`);
  await game.tap(`${container}/popupmc/popup_close`);
}

export async function register(game, who = player) {
  await game.tap('mcLogin/mc_Register');
  await game.typeInto('mcRegister/FirstName', who.name);
  await game.typeInto('mcRegister/Password', who.password);
  await game.typeInto('mcRegister/Email', who.email);
  await game.tap('mcRegister/mc_Submit');
  await closePopup(game, 'mcRegister');
  await game.waitForObject('mcLogin/mc_Submit');
}

// Signs in, asking to be kept signed in, and lands on the sum gate.
export async function signIn(game, who = player) {
  if ((await game.textOf('mcLogin/UserId')) !== who.name) await game.typeInto('mcLogin/UserId', who.name);
  await game.typeInto('mcLogin/Password', who.password);
  await game.tap('mcLogin/keepme');
  await game.tap('mcLogin/mc_Submit');
  await game.waitForObject('SumGateScreen');
}

// Types the right sum and goes home.
export async function passGate(game) {
  await game.waitForObject('password_txt');
  const sum = Number(await game.textOf('r1')) + Number(await game.textOf('r2'));
  await game.typeInto('password_txt', String(sum));
  await game.tap('submitbtn1');
  await game.waitForLabel(homeLabels);
}

// The settings a parent sets once: no tutorial, questions in number order.
export async function chooseSettings(game) {
  await game.tap('SettingsBtn');
  await game.tap('trainingRadioBtn2');
  await game.tap('rendomRadioBtn2');
  await game.tap('settingSaveBtn');
  await game.waitFor('the settings panel to close', async () => !(await game.find('settingSaveBtn'))?.visibleOnStage);
}

// A family's first visit up to a home screen ready to play: a new account, a kept sign-in, the
// right sum, the news page that a new account service announces closed, and the settings.
export async function firstVisit(game, who = player) {
  await reachLogin(game);
  await register(game, who);
  await signIn(game, who);
  await passGate(game);
  await expectOverlayAt(game);
  await closeOverlay(game);
  await chooseSettings(game);
}

export async function questionOnScreen(game) {
  const label = await game.label();
  const m = /^qus(\d+)$/.exec(label || '');
  return m ? Number(m[1]) : 0;
}

// Every tile of question n onto its own slot, one finger at a time.
export async function answerRight(game, n) {
  const screen = await game.waitForObject(`QUS${n}`);
  const tiles = (screen.children || []).filter((c) => new RegExp(`^Qus${n}\\d+$`).test(c.name));
  assert.ok(tiles.length > 0, `question ${n} shows tiles`);
  for (const tile of tiles) {
    const k = tile.name.slice(`Qus${n}`.length);
    await game.drag(`QUS${n}/${tile.name}`, `QUS${n}/Ans${n}${k}`);
  }
}

// A whole round from the home screen: each question answered right as soon as it is up.
export async function playRound(game, { onQuestion = async () => {} } = {}) {
  await game.tap('playBtn');
  let done = 0;
  for (let expected = 1; expected <= 30; expected++) {
    await game.waitFor(`question ${expected}`, async () => (await questionOnScreen(game)) === expected, 60000);
    await onQuestion(expected);
    await answerRight(game, expected);
    done++;
  }
  await game.waitForLabel('totalScore', 60000);
  return done;
}
