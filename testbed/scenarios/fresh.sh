scenario_layout() { layout_fresh; }
