import { useEffect, useRef, useState, type FormEvent } from 'react';
import { browser } from '../browser';
import { plainFetch, LOCAL_SERVER_BASE } from '../request';
import { registerFloatingTools } from '../navigator/floatingTools';
import { Modal } from '../widgets/Modal';
import {
  CALCULATOR_KEYS,
  EMPTY_CALCULATOR,
  calculatorKeyFor,
  pressCalculatorKey,
  type CalculatorState,
} from './calculator';
import {
  GREETING,
  RESTOCK_QUESTION,
  TODAYS_SALES_QUESTION,
  askVizor,
  predictRestock,
  type ChatMessage,
  type PostJson,
} from './vizorChat';
import './tools.css';

type Panel = 'none' | 'calc' | 'vizor';

export interface FloatingToolsProps {
  companyId: number | null;
  companyName: string;
  screenName: string;
  userRole: string;
  aiApiKey: string;
}

// Every call goes through the request layer, which adds the session token.
const postJson: PostJson = (path, body) =>
  plainFetch(`${LOCAL_SERVER_BASE}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });

function typingTarget(element: Element | null): boolean {
  return element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;
}

/**
 * The tools over every screen after login: calculator, assistant chat and bug
 * report. They read the navigator's state and never change it; the navigator's
 * Alt+K and Escape reach them through the registration below.
 */
export function FloatingTools({ companyId, companyName, screenName, userRole, aiApiKey }: FloatingToolsProps) {
  const [barShown, setBarShown] = useState(false);
  const [panel, setPanel] = useState<Panel>('none');
  const [bugOpen, setBugOpen] = useState(false);
  const [bugText, setBugText] = useState('');
  const [sending, setSending] = useState(false);
  const [calculator, setCalculator] = useState<CalculatorState>(EMPTY_CALCULATOR);
  const [messages, setMessages] = useState<ChatMessage[]>([GREETING]);
  const [input, setInput] = useState('');
  const [waiting, setWaiting] = useState(false);

  const state = useRef({ barShown, panel, bugOpen });
  state.current = { barShown, panel, bugOpen };
  const visiblePanel: Panel = barShown ? panel : 'none';

  useEffect(
    () =>
      registerFloatingTools({
        isBugReportOpen: () => state.current.bugOpen,
        closeBugReport: () => setBugOpen(false),
        isToolPanelOpen: () => state.current.barShown && state.current.panel !== 'none',
        closeToolPanel: () => setPanel('none'),
        isToolBarShown: () => state.current.barShown,
        hideToolBar: () => {
          setBarShown(false);
          setPanel('none');
        },
        toggleCalculator: () => {
          if (state.current.barShown && state.current.panel === 'calc') {
            setPanel('none');
          } else {
            setBarShown(true);
            setPanel('calc');
          }
        },
      }),
    [],
  );

  useEffect(() => {
    if (visiblePanel !== 'calc') return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (typingTarget(document.activeElement)) return;
      const key = calculatorKeyFor(event.key);
      if (key === null) return;
      event.preventDefault();
      setCalculator((current) => pressCalculatorKey(current, key));
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [visiblePanel]);

  const display = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (display.current) display.current.scrollLeft = display.current.scrollWidth;
  }, [calculator.expression, visiblePanel]);

  const chatEnd = useRef<HTMLDivElement>(null);
  useEffect(() => {
    chatEnd.current?.scrollIntoView?.({ behavior: 'smooth' });
  }, [messages, waiting, visiblePanel]);

  const company = companyId ?? 1;
  const addMessage = (message: ChatMessage) => setMessages((list) => [...list, message]);

  const sendQuestion = async (event: FormEvent) => {
    event.preventDefault();
    const question = input.trim();
    if (question === '' || waiting) return;
    addMessage({ sender: 'user', text: question });
    setInput('');
    setWaiting(true);
    addMessage({ sender: 'bot', text: await askVizor(postJson, question, aiApiKey, company) });
    setWaiting(false);
  };

  const askRestock = async () => {
    setWaiting(true);
    addMessage({ sender: 'user', text: RESTOCK_QUESTION });
    addMessage({ sender: 'bot', text: await predictRestock(postJson, company) });
    setWaiting(false);
  };

  const sendBugReport = async () => {
    setSending(true);
    try {
      const response = await postJson('/api/system/report-bug', {
        company_name: companyName || 'Company Not Selected',
        screen_name: screenName || 'Unknown Screen',
        user_role: userRole || 'Unknown Role',
        message: bugText,
      });
      const answer = (await response.json()) as { success?: unknown; message?: unknown };
      if (answer.success === true) {
        browser.alert(`✅ ${String(answer.message ?? '')}`);
        setBugText('');
        setBugOpen(false);
      } else {
        browser.alert(`❌ Error: ${String(answer.message ?? '')}`);
      }
    } catch {
      browser.alert('❌ Server connection failed while reporting bug.');
    } finally {
      setSending(false);
    }
  };

  const togglePanel = (name: Panel) => setPanel((current) => (current === name ? 'none' : name));

  return (
    <div className="floating-tools">
      {visiblePanel === 'calc' && (
        <section className="tool-panel calculator-panel" aria-label="Calculator Pro">
          <header className="tool-panel-head">
            <span>🧮</span> Calculator Pro
            <button type="button" className="tool-close" aria-label="Close calculator" onClick={() => setPanel('none')}>
              ✕
            </button>
          </header>
          <div className="calculator-display" ref={display} data-testid="calculator-expression">
            {calculator.expression === '' ? '0' : calculator.expression}
          </div>
          <div className="calculator-result" data-testid="calculator-result">
            {calculator.result !== '' && `= ${calculator.result}`}
          </div>
          <div className="calculator-keys">
            {CALCULATOR_KEYS.map((key) => (
              <button
                key={key}
                type="button"
                className="calculator-key"
                onClick={() => setCalculator((current) => pressCalculatorKey(current, key))}
              >
                {key}
              </button>
            ))}
          </div>
        </section>
      )}

      {visiblePanel === 'vizor' && (
        <section className="tool-panel vizor-panel" aria-label="AI Vizor chat">
          <header className="tool-panel-head">
            <img src="/avatar.png" alt="" className="vizor-avatar" />
            <span>AI CA</span> <span className="vizor-online">● Online</span>
            <button type="button" className="tool-close" aria-label="Close chat" onClick={() => setPanel('none')}>
              ✕
            </button>
          </header>
          <div className="vizor-messages">
            {messages.map((message, index) => (
              <div key={index} className={`vizor-message vizor-${message.sender}`} data-sender={message.sender}>
                {message.text.replace(/\n/g, ' ')}
              </div>
            ))}
            {waiting && <div className="vizor-message vizor-bot vizor-typing">Typing...</div>}
            <div ref={chatEnd} />
          </div>
          <div className="vizor-quick">
            <button type="button" onClick={() => setInput(TODAYS_SALES_QUESTION)}>
              📈 Today's Sales
            </button>
            <button type="button" disabled={waiting} onClick={askRestock}>
              📦 Predict Restock
            </button>
          </div>
          <form className="vizor-input" onSubmit={sendQuestion}>
            <input
              value={input}
              placeholder="Ask AI (Sales, Reports)..."
              onChange={(event) => setInput(event.target.value)}
            />
            <button type="submit" disabled={input.trim() === '' || waiting} aria-label="Send">
              ➔
            </button>
          </form>
        </section>
      )}

      <div className="tool-bar">
        {barShown && (
          <>
            <button type="button" className="tool-button" onClick={() => togglePanel('vizor')}>
              <img src="/avatar.png" alt="" className="vizor-avatar" /> AI Vizor
            </button>
            <button type="button" className="tool-button" onClick={() => togglePanel('calc')}>
              <span>🧮</span> Calculator
            </button>
          </>
        )}
        <button type="button" className="tool-button" title="Report a Bug" onClick={() => setBugOpen(true)}>
          🐞 Report Bug
        </button>
        <button
          type="button"
          className={barShown ? 'tool-button tool-toggle tool-toggle-open' : 'tool-button tool-toggle'}
          title={barShown ? 'Hide Tools (Alt+K)' : 'Show Tools (Alt+K)'}
          onClick={() => {
            if (barShown) setPanel('none');
            setBarShown(!barShown);
          }}
        >
          ▲
        </button>
      </div>

      {bugOpen && (
        <Modal label="Report an Issue" onClose={() => setBugOpen(false)}>
          <h3>
            <span>🐞</span> Report an Issue
          </h3>
          <p>
            Describe the problem you are facing on the <strong>{screenName || 'Unknown Screen'}</strong> screen. Our
            technical team will look into it immediately.
          </p>
          <textarea
            required
            autoFocus
            className="bug-text"
            value={bugText}
            placeholder="E.g., When I click save, the amount shows zero..."
            onChange={(event) => setBugText(event.target.value)}
          />
          <div className="bug-actions">
            <button type="button" className="btn" onClick={() => setBugOpen(false)}>
              Cancel
            </button>
            <button
              type="button"
              className="btn btn-primary"
              disabled={sending || bugText.trim() === ''}
              onClick={sendBugReport}
            >
              {sending ? '⏳ Sending...' : '🚀 Send Report'}
            </button>
          </div>
        </Modal>
      )}
    </div>
  );
}
