/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_ORVANE_REPO_URL?: string;
  readonly VITE_ORVANE_MIRROR_CLONE_URL?: string;
  readonly VITE_PIP_INDEX_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
