// The floating tools (calculator, tool bar, bug report) answer to the navigator's
// Alt+K and Escape keys. They are mounted by a later part of the frame; until
// then nothing is registered, every "open?" question answers no, and those keys
// fall through to the rest of the Escape chain.

export interface FloatingToolsControl {
  isBugReportOpen(): boolean;
  closeBugReport(): void;
  isToolPanelOpen(): boolean;
  closeToolPanel(): void;
  isToolBarShown(): boolean;
  hideToolBar(): void;
  /** Shows the tool bar with the calculator open, or closes the calculator when open. */
  toggleCalculator(): void;
}

let registered: FloatingToolsControl | null = null;

/** Called by the floating tools when they mount; the returned function unregisters. */
export function registerFloatingTools(control: FloatingToolsControl): () => void {
  registered = control;
  return () => {
    if (registered === control) registered = null;
  };
}

export function floatingTools(): FloatingToolsControl | null {
  return registered;
}
