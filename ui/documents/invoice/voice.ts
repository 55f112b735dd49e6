// Dictation through the web view's speech recognition, when it has one
// (Chromium and WebView2 do; WebKitGTK does not).

export const VOICE_UNSUPPORTED = 'Your browser does not support Voice Dictation. Please use Google Chrome.';
export const VOICE_MIC_ERROR = 'Microphone error! Please check permissions.';

interface RecognitionResultEvent {
  results: ArrayLike<ArrayLike<{ transcript: string }>>;
}

interface Recognition {
  lang: string;
  interimResults: boolean;
  maxAlternatives: number;
  onresult: ((event: RecognitionResultEvent) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onend: (() => void) | null;
  start(): void;
}

type RecognitionConstructor = new () => Recognition;

function recognitionConstructor(): RecognitionConstructor | null {
  const host = globalThis as unknown as { SpeechRecognition?: RecognitionConstructor; webkitSpeechRecognition?: RecognitionConstructor };
  return host.SpeechRecognition ?? host.webkitSpeechRecognition ?? null;
}

export function hasSpeechRecognition(): boolean {
  return recognitionConstructor() !== null;
}

/**
 * Listens once in Hindi (India), final results only. Calls back with the best
 * transcript of the first result, or with an error; `onEnd` follows either.
 */
export function listenOnce({
  onTranscript,
  onError,
  onEnd,
}: {
  onTranscript(text: string): void;
  onError(): void;
  onEnd(): void;
}): boolean {
  const Constructor = recognitionConstructor();
  if (!Constructor) return false;
  const recognition = new Constructor();
  recognition.lang = 'hi-IN';
  recognition.interimResults = false;
  recognition.maxAlternatives = 1;
  recognition.onresult = (event) => onTranscript(event.results[0]?.[0]?.transcript ?? '');
  recognition.onerror = () => onError();
  recognition.onend = () => onEnd();
  recognition.start();
  return true;
}
