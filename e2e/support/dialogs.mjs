// The page's alerts, confirmations and prompts: answered the way the test says
// and written down in order, so a test can assert on the exact texts.
export function watchDialogs(page) {
  const seen = [];
  const promptAnswers = [];
  let confirmAnswer = true;
  const waiters = [];

  page.on('dialog', async (dialog) => {
    seen.push({ type: dialog.type(), message: dialog.message() });
    for (const waiter of waiters.splice(0)) waiter();
    if (dialog.type() === 'prompt') await dialog.accept(promptAnswers.shift() ?? '');
    else if (dialog.type() === 'confirm' && !confirmAnswer) await dialog.dismiss();
    else await dialog.accept();
  });

  return {
    seen,
    messages: () => seen.map((dialog) => dialog.message),
    answerPrompt(text) {
      promptAnswers.push(text);
    },
    answerConfirm(yes) {
      confirmAnswer = yes;
    },
    /** Resolves once `count` dialogs have been seen in all. */
    async waitFor(count = seen.length + 1, timeout = 15_000) {
      const deadline = Date.now() + timeout;
      while (seen.length < count) {
        if (Date.now() > deadline) throw new Error(`expected ${count} dialogs, saw: ${JSON.stringify(seen)}`);
        await new Promise((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, 200);
        });
      }
      return seen[count - 1].message;
    },
  };
}
