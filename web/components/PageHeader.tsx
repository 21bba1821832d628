import { pageLabel, type PageId } from "../navigation";

export function PageHeader({ currentPage }: { currentPage: PageId }) {
  return (
    <header className="h-12 shrink-0 flex items-center px-6 border-b border-dark-700 bg-dark-800/30">
      <h1 className="text-white font-medium">{pageLabel(currentPage)}</h1>
    </header>
  );
}
