// The floating calculator's rules, kept free of React so the table of cases
// can pin them: keys edit the expression, and the result is worked out anew
// after every change. Expressions are evaluated by a small parser of our own
// (numbers, + - * / and brackets), never by running the text as code.

export interface CalculatorState {
  expression: string;
  result: string;
}

export const EMPTY_CALCULATOR: CalculatorState = { expression: '', result: '' };

export const CALCULATOR_KEYS = [
  'C', '⌫', '%', '/',
  '7', '8', '9', '*',
  '4', '5', '6', '-',
  '1', '2', '3', '+',
  '0', '00', '.', '=',
] as const;

const OPERATORS = new Set(['+', '-', '*', '/']);

function endsWithOperator(expression: string): boolean {
  return expression.length > 0 && OPERATORS.has(expression[expression.length - 1]);
}

/** The state after pressing one key of the pad. */
export function pressCalculatorKey(state: CalculatorState, key: string): CalculatorState {
  if (key === '=') {
    return state.result === '' ? state : { expression: state.result, result: '' };
  }
  let expression: string;
  if (key === 'C') expression = '';
  else if (key === '⌫') expression = state.expression.slice(0, -1);
  else if (OPERATORS.has(key)) {
    if (state.expression === '') return state;
    expression = endsWithOperator(state.expression) ? state.expression.slice(0, -1) + key : state.expression + key;
  } else expression = state.expression + key;
  return { expression, result: calculatorResult(expression, state.result) };
}

/** The result shown for `expression`; `previous` stays when it cannot be worked out. */
export function calculatorResult(expression: string, previous: string): string {
  if (expression === '') return '';
  if (endsWithOperator(expression)) return previous;
  const value = evaluateArithmetic(rewritePercents(expression));
  if (value === null || !Number.isFinite(value)) return previous;
  return Number.isInteger(value) ? String(value) : String(Math.round(value * 10000) / 10000);
}

const NUMBER = String.raw`\d*\.?\d+`;

/**
 * "a + b%" is a plus b percent of a: the percentage applies to the number just
 * before the sign, not to the running total. A lone "n%" is n / 100.
 */
export function rewritePercents(expression: string): string {
  const relative = new RegExp(String.raw`(${NUMBER})\s*([+-])\s*(${NUMBER})%`, 'g');
  const withRelative = expression.replace(relative, (_, a: string, sign: string, b: string) =>
    `(${a}${sign}${a}*${b}/100)`);
  return withRelative.replace(new RegExp(String.raw`(${NUMBER})%`, 'g'), (_, n: string) => `(${n}/100)`);
}

type Token = { kind: 'number'; value: number } | { kind: 'symbol'; value: string };

function tokenize(text: string): Token[] | null {
  const tokens: Token[] = [];
  let at = 0;
  while (at < text.length) {
    const c = text[at];
    if (c === ' ') {
      at += 1;
    } else if ('+-*/()'.includes(c)) {
      tokens.push({ kind: 'symbol', value: c });
      at += 1;
    } else if (/[\d.]/.test(c)) {
      let end = at;
      while (end < text.length && /[\d.]/.test(text[end])) end += 1;
      const digits = text.slice(at, end);
      if (!/^(\d+\.?\d*|\.\d+)$/.test(digits)) return null;
      tokens.push({ kind: 'number', value: Number(digits) });
      at = end;
    } else {
      return null;
    }
  }
  return tokens;
}

/** Arithmetic with * and / before + and -, left to right; null when malformed. */
export function evaluateArithmetic(text: string): number | null {
  const tokens = tokenize(text);
  if (tokens === null || tokens.length === 0) return null;
  let at = 0;
  const peek = () => tokens[at];
  const isSymbol = (value: string) => {
    const token = peek();
    return token !== undefined && token.kind === 'symbol' && token.value === value;
  };

  function factor(): number | null {
    const token = peek();
    if (token === undefined) return null;
    if (token.kind === 'number') {
      at += 1;
      return token.value;
    }
    if (token.value !== '(') return null;
    at += 1;
    const inner = sum();
    if (inner === null || !isSymbol(')')) return null;
    at += 1;
    return inner;
  }
  function product(): number | null {
    let value = factor();
    while (value !== null && (isSymbol('*') || isSymbol('/'))) {
      const operator = (peek() as { value: string }).value;
      at += 1;
      const right = factor();
      if (right === null) return null;
      value = operator === '*' ? value * right : value / right;
    }
    return value;
  }
  function sum(): number | null {
    let value = product();
    while (value !== null && (isSymbol('+') || isSymbol('-'))) {
      const operator = (peek() as { value: string }).value;
      at += 1;
      const right = product();
      if (right === null) return null;
      value = operator === '+' ? value + right : value - right;
    }
    return value;
  }

  const value = sum();
  return value !== null && at === tokens.length ? value : null;
}

/** The pad key a keyboard key presses while the calculator is open, or null. */
export function calculatorKeyFor(key: string): string | null {
  if (key.length === 1 && /[\d.+\-*/]/.test(key)) return key;
  if (key === 'Enter' || key === '=') return '=';
  if (key === 'Backspace') return '⌫';
  if (key === 'Delete' || key === 'c' || key === 'C') return 'C';
  return null;
}
