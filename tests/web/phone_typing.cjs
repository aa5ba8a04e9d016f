// Typing on a phone: a tap on the account screen's e-mail field puts the page's own input element
// over it (so a phone's keyboard opens), of the right kind for the phone's keys and password
// managers; what is typed, deleted, composed and inserted there reaches the game's fields; Return
// and a tap elsewhere close it; the page neither scrolls nor zooms; and saving makes the account
// on the cloud service.
//
// node tests/web/phone_typing.cjs SITE-DIR CLOUD-BINARY [SCREENSHOT-DIR]
'use strict';
const {sleep, openPhone, firstStartToMainMenu, check, runPhoneTest} = require('./phone.cjs');

runPhoneTest('typing', async ({shots, log, service, browser}) => {
  const phone = await openPhone(browser, {shots, log});
  const {page} = phone;
  const cdp = await page.createCDPSession();
  await page.goto(service.url, {waitUntil: 'load'});
  await phone.started();

  // The page's input as it stands: which one has the focus, its kind, where it lies.
  const input = () => page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el.tagName !== 'INPUT' || el.closest('form').hidden) return null;
    const r = el.getBoundingClientRect();
    return {name: el.name, type: el.type, autocomplete: el.autocomplete, value: el.value,
            x: r.left + r.width / 2, y: r.top + r.height / 2, width: r.width, height: r.height};
  });
  const still = () => page.evaluate(() => ({scroll: window.scrollX + window.scrollY,
                                            zoom: window.visualViewport ? visualViewport.scale : 1}));
  const field = async id => phone.node(await phone.dump(), n => n.id === id);
  const waitInput = async (what, test) => {
    for (let i = 0; i < 50; ++i) {
      const now = await input();
      if (test(now)) return now;
      await sleep(100);
    }
    throw new Error(`the page's input never ${what}`);
  };
  // Where the field lies on the page, to compare with the input over it.
  const fieldOnPage = async id => {
    const n = await field(id);
    const centre = await phone.toPage(n.x, n.y);
    const corner = await phone.toPage(n.x + n.width / 2, n.y + n.height / 2);
    return {x: centre.x, y: centre.y, width: 2 * (corner.x - centre.x), height: 2 * (corner.y - centre.y)};
  };
  const over = (a, b) => Math.abs(a.x - b.x) < 2 && Math.abs(a.y - b.y) < 2 &&
                         Math.abs(a.width - b.width) < 2 && Math.abs(a.height - b.height) < 2;

  await firstStartToMainMenu(phone, {onAccountScreen: async () => {
    // The login's Facebook sign-in had its name field focused: cancelled, its input went with it.
    check(await input() === null, 'the page\'s input stayed after its field was removed');
    // The e-mail field: an e-mail input over it, known to password managers as the user name.
    await phone.tapId('email');
    const email = await waitInput('took the focus', i => i && i.name === 'username');
    log('e-mail input:', JSON.stringify(email));
    check(email.type === 'email' && email.autocomplete === 'username', 'the e-mail input is not of its kind');
    check(over(email, await fieldOnPage('email')), 'the input does not lie over the e-mail field');
    // Typed, with a slip deleted.
    await page.keyboard.type('ana@example.comx', {delay: 20});
    await page.keyboard.press('Backspace');
    await phone.waitFor('the typed address', d => phone.node(d, n => n.id === 'email' && n.text === 'ana@example.com'));
    await phone.shot('phone_keyboard.png');
    // Return closes the keyboard.
    await page.keyboard.press('Enter');
    await waitInput('closed on Return', i => i === null);

    // The password field: a password input; composed text shows as composing (masked), then
    // is committed, and an insertion (as a paste arrives) goes in at the caret.
    await phone.tapId('password');
    const password = await waitInput('moved to the password', i => i && i.name === 'password');
    check(password.type === 'password' && password.autocomplete === 'current-password',
          'the password input is not of its kind');
    check(over(password, await fieldOnPage('password')), 'the input does not lie over the password field');
    await page.keyboard.type('sec', {delay: 20});
    await cdp.send('Input.imeSetComposition', {text: 'wo', selectionStart: 2, selectionEnd: 2});
    await phone.waitFor('the composition', d => phone.node(d, n => n.id === 'password' && n.composition === '••'));
    await cdp.send('Input.insertText', {text: 'wo'});
    await cdp.send('Input.insertText', {text: 'rd9'});
    await phone.waitFor('the whole password', d => phone.node(d, n => n.id === 'password' && n.text === '•'.repeat(8)));
    check((await input()).value === 'secword9', 'the page input lost what was typed');
    // A tap elsewhere (the screen's background) closes the keyboard.
    await phone.touchAt(0, -140);
    await waitInput('closed on a tap elsewhere', i => i === null);
    const view = await still();
    check(view.scroll === 0 && view.zoom === 1, `the page moved while typing (${JSON.stringify(view)})`);

    // Saved: the account is made on the service, and the progress kept there.
    await phone.tapId('save');
    await phone.waitFor('the account made', d => {
      const save = phone.node(d, n => n.id === 'save');
      return !save && phone.node(d, n => n.id === 'alertButton1') ? d : null;
    }, 20000);
    log('account made');
    await phone.tapId('alertButton1');
    await phone.tapId('close');
  }});
});
