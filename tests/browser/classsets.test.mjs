// Class sets by touch: a teacher's tablet shares three sentences with their recordings, two
// children's tablets join by
// the code (typed on the tablet's keyboard, in lower case), play the set offline once the servers
// have stopped, and drop it, with its line, after the teacher withdrew it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, collectConsole } from './lib/browser.mjs';
import { Game } from './lib/game.mjs';
import { firstVisit, questionOnScreen, answerRight, homeLabels } from './lib/journey.mjs';
import { expectOverlayAt, closeOverlay } from './lib/overlay.mjs';
import { startServers } from './lib/servers.mjs';

let servers, browser;
const logs = [];

before(async () => {
  servers = await startServers();
  // The microphone is chromium's fake one, allowed without asking: headless chromium has no
  // speech engine, so each sentence is said in a recording.
  browser = await launchBrowser({ extraArgs: ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream'] });
});

after(async () => {
  if (process.exitCode) console.log(logs.flat().join('\n'));
  await browser?.close();
  await servers?.stop();
});

// A tablet of its own: a browser context with its own storage, and a family signed in.
async function tablet(who) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  logs.push(collectConsole(page));
  const game = await Game.open(page, servers.playUrl);
  await firstVisit(game, who);
  return { page, game };
}

async function openList(game) {
  if (!(await game.find('ownSentencesBtn'))?.visibleOnStage) await game.tap('SettingsBtn');
  await game.tap('ownSentencesBtn');
  const sum = Number(await game.textOf('gateNumber1')) + Number(await game.textOf('gateNumber2'));
  await game.typeInto('gateAnswer', String(sum));
  await game.tap('gateOkBtn');
  await game.waitForObject('ownList');
}

async function addSentence(game, text, picture) {
  await game.tap('ownAddBtn');
  await game.typeInto('ownSentenceTxt', text);
  await game.tap('ownNextBtn');
  for (let turns = 0; turns < 10 && !(await game.find(`ownPicture_${picture}`))?.visibleOnStage; turns++)
    await game.tap('ownPicturesOn');
  await game.tap(`ownPicture_${picture}`);
  await game.tap('ownNextBtn');
  await game.tap('ownVoiceRecord');
  await game.tap('ownRecordBtn');
  await game.waitForObject('ownStopBtn', 30000);
  await new Promise((r) => setTimeout(r, 2500));
  await game.tap('ownStopBtn');
  await game.waitForObject('ownListenBtn', 30000);
  await game.tap('ownNextBtn');
  await game.tap('ownSaveBtn');
  await game.waitFor('the editor to close', async () => !(await game.find('ownEditor')));
}

async function openClassSets(game) {
  await openList(game);
  await game.tap('classSetsBtn');
  await game.waitForObject('classSets/classJoinBtn');
}

async function join(game, code) {
  await openClassSets(game);
  await game.typeInto('classSets/classCodeTxt', code.toLowerCase());
  assert.equal(await game.textOf('classSets/classCodeTxt'), code, 'the code reads in upper case');
  await game.tap('classSets/classJoinBtn');
  await game.waitFor('the set to be on the tablet',
    async () => /is on this tablet now/.test(await game.textOf('classSets/classJoinMessage')), 60000);
}

test('a teacher shares, two children join, play it offline and drop it once withdrawn', async () => {
  const teacher = await tablet({ name: 'Ms Reed', password: 'chalk & board 4', email: 'reed@example.org' });
  await openList(teacher.game);
  await addSentence(teacher.game, 'Max sees the big dog!', 'pic_dog');
  await addSentence(teacher.game, 'The cat naps.', 'pic_cat');
  await addSentence(teacher.game, 'I can see a frog.', 'pic_frog');
  await teacher.game.tap('classSetsBtn');
  await teacher.game.typeInto('classSets/classSetNameTxt', 'Week 3 words');
  await teacher.game.tap('classSets/shareMediaCheck');  // the recordings go with the set
  await teacher.game.tap('classSets/classShareBtn');
  await teacher.game.waitForObject('classSets/classCodeCard/classCodeShown', 60000);
  const code = await teacher.game.textOf('classSets/classCodeCard/classCodeShown');
  assert.match(code, /^[2-9A-HJKMNP-Z]{6}$/);
  assert.equal(await teacher.game.textOf('classSets/classCodeCard/classCodeBoard'), 'Write this on the board.');

  const children = [];
  for (const who of [{ name: 'Ada Tablet', password: 'kite & boat 7', email: 'ada@example.org' },
                     { name: 'Ben Tablet', password: 'kite & boat 8', email: 'ben@example.org' }]) {
    const child = await tablet(who);
    await join(child.game, code);
    await child.game.tap('classSets/classSetsCloseBtn');
    await child.game.tap('ownList/ownCloseBtn');
    children.push(child);
  }

  // The servers stop: the set plays from each tablet's own copy.
  await servers.stop({ keep: true });
  for (const { page, game } of children) {
    await page.setOfflineMode(true);
    assert.equal(await game.textOf('sentencesOurs/label'), 'Week 3 words');
    await game.tap('sentencesOurs');
    await game.tap('settingSaveBtn');
    await game.tap('playBtn');
    for (let asked = 0; asked < 3; asked++) {
      await game.waitFor(`question ${asked + 1} of the set`, async () => (await questionOnScreen(game)) > 0, 60000);
      const n = await questionOnScreen(game);
      await answerRight(game, n);
      await game.waitFor(`question ${n} to be over`, async () => (await questionOnScreen(game)) !== n, 60000);
    }
    await game.waitForLabel('totalScore', 60000);
  }

  // The teacher withdraws it; each child's tablet, online again, drops it with its line.
  await servers.restart();
  await teacher.game.tap('classSets/classCodeCard/classCodeDone');
  await teacher.game.tap('classSets/classMineBtn');
  await teacher.game.waitForObject('classSets/classMine/classWithdraw1', 60000);
  await teacher.game.tap('classSets/classMine/classWithdraw1');
  await teacher.game.waitFor('the withdrawal', async () =>
    /is withdrawn/.test(await teacher.game.textOf('classSets/classShareMessage')), 60000);
  for (const { page, game } of children) {
    await page.setOfflineMode(false);
    await game.tap('replayMc');
    await game.waitForLabel(homeLabels);
    // The home screen asks for its page again (the servers are back), and the refresh goes.
    await expectOverlayAt(game);
    await closeOverlay(game);
    await openClassSets(game);
    await game.waitFor('the withdrawn set to go', async () =>
      /was withdrawn by its teacher/.test(await game.textOf('classSets/classHeld')), 60000);
  }
});
