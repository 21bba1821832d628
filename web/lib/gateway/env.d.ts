interface ImportMetaEnv {
  /** Bearer token the page sends to the agent's gateway. */
  readonly VITE_ORVANE_GATEWAY_TOKEN?: string;
}
