// The page's OK/Cancel box, as the desktop's question boxes ask: a title, a text of a few
// lines, OK and Cancel. Escape cancels. Answers true for OK.
'use strict';

window.askBox = (() => {
  function ask(title, text) {
    return new Promise((resolve) => {
      const box = document.createElement('dialog');
      box.className = 'askBox';
      box.setAttribute('aria-label', title);
      const heading = document.createElement('div');
      heading.className = 'askTitle';
      heading.textContent = title;
      const body = document.createElement('div');
      body.className = 'askText';
      body.textContent = text;
      const buttons = document.createElement('div');
      buttons.className = 'askButtons';
      let answer = false;
      for (const [label, value] of [['OK', true], ['Cancel', false]]) {
        const button = document.createElement('button');
        button.textContent = label;
        button.onclick = () => {
          answer = value;
          box.close();
        };
        buttons.append(button);
      }
      box.append(heading, body, buttons);
      box.addEventListener('close', () => {
        box.remove();
        resolve(answer);
      });
      document.body.append(box);
      box.showModal();
      buttons.firstChild.focus();
    });
  }

  return { ask };
})();
