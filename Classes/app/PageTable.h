// PageTable: the one table of page factories. The launch installs it before the first scene, so
// PageUtils can build every page by its TagPageDefine value.
//
// A page whose screen is not in the table logs when it is opened and leaves the running scene as
// it is. Registration is explicit rather than done by static initialisers in each screen's file:
// the game is a static library, and the linker drops an object file nothing refers to, taking
// such a registration with it.
#pragma once

class PageTable {
 public:
  PageTable() = delete;

  // Registers every page's factory with PageUtils (again, after a test reset).
  static void installPages();
};
