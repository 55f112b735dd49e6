// The few page-level effects the frame triggers. They sit behind one object so
// tests can watch them (a real reload or a blocking alert would end a test run);
// the application itself always uses these defaults.
export const browser = {
  reload(): void {
    window.location.reload();
  },
  alert(message: string): void {
    window.alert(message);
  },
  confirm(message: string): boolean {
    return window.confirm(message);
  },
  prompt(message: string, defaultValue?: string): string | null {
    return window.prompt(message, defaultValue);
  },
};
