// The tests' page address (happy-dom's own call): a test that needs the page
// loaded from somewhere else moves it there and back.
interface HappyDomWindow {
  happyDOM: { setURL(url: string): void };
}

export function setPageUrl(url: string): void {
  (window as unknown as HappyDomWindow).happyDOM.setURL(url);
}
