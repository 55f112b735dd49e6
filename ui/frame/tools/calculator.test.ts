import { describe, expect, it } from 'vitest';
import {
  EMPTY_CALCULATOR,
  calculatorKeyFor,
  calculatorResult,
  pressCalculatorKey,
  type CalculatorState,
} from './calculator';

function typed(keys: string[], from: CalculatorState = EMPTY_CALCULATOR): CalculatorState {
  return keys.reduce(pressCalculatorKey, from);
}

describe('calculator expressions', () => {
  it.each([
    ['200+10%', '220'],
    ['200*10%', '20'],
    ['50-10%+5', '50'],
    ['1000+18%', '1180'],
    ['3+5+10%', '8.5'],
    ['0012+1', '13'],
    ['10/4', '2.5'],
    ['1/3', '0.3333'],
    ['2/3', '0.6667'],
    ['2+3*4', '14'],
    ['10-4-3', '3'],
    ['8/4/2', '1'],
    ['0.1+0.2', '0.3'],
    ['50%', '0.5'],
    ['7', '7'],
  ])('%s gives %s', (expression, result) => {
    expect(calculatorResult(expression, 'before')).toBe(result);
  });

  it.each([
    ['7/0', 'division by zero'],
    ['1.2.3+1', 'two points in a number'],
    ['5+%', 'a percent sign with no number'],
    ['.', 'a point alone'],
    ['%', 'a percent sign alone'],
  ])('%s keeps the previous result (%s)', (expression) => {
    expect(calculatorResult(expression, '42')).toBe('42');
  });

  it('an expression ending with an operator keeps the previous result; an empty one clears it', () => {
    expect(calculatorResult('5*', '5')).toBe('5');
    expect(calculatorResult('', '5')).toBe('');
  });
});

describe('calculator keys', () => {
  it('an operator on an empty expression does nothing, not even minus', () => {
    expect(typed(['+'])).toEqual(EMPTY_CALCULATOR);
    expect(typed(['-'])).toEqual(EMPTY_CALCULATOR);
  });

  it('a second operator replaces the first', () => {
    expect(typed(['5', '*', '-']).expression).toBe('5-');
  });

  it('"=" turns the expression into the result and clears the result line', () => {
    expect(typed(['2', '+', '3'])).toEqual({ expression: '2+3', result: '5' });
    expect(typed(['2', '+', '3', '='])).toEqual({ expression: '5', result: '' });
    expect(typed(['='])).toEqual(EMPTY_CALCULATOR);
  });

  it('C clears, ⌫ drops the last character, 00 and % are appended', () => {
    expect(typed(['1', '2', '⌫'])).toEqual({ expression: '1', result: '1' });
    expect(typed(['1', '00', '+', '1', '0', '%'])).toEqual({ expression: '100+10%', result: '110' });
    expect(typed(['9', 'C'])).toEqual(EMPTY_CALCULATOR);
  });

  it('7/0 leaves the result of 7 in place', () => {
    expect(typed(['7', '/', '0'])).toEqual({ expression: '7/0', result: '7' });
  });

  it.each([
    ['5', '5'], ['.', '.'], ['+', '+'], ['/', '/'], ['Enter', '='], ['=', '='],
    ['Backspace', '⌫'], ['Delete', 'C'], ['c', 'C'], ['C', 'C'], ['%', null], ['a', null], ['F5', null],
  ])('the keyboard key %s presses %s', (key, pad) => {
    expect(calculatorKeyFor(key)).toBe(pad);
  });
});
