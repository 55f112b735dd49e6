import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './frame/App';
import { installAddressRewrite } from './frame/request';
import '../assets/style.css';

// Before anything can send a request: screens address "http://127.0.0.1:5000"
// and the rewrite points that at the chosen PC.
installAddressRewrite();

const container = document.getElementById('root');
if (!container) throw new Error('index.html has no #root element');
createRoot(container).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
