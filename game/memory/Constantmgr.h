#ifndef GAME_MEMORY_CONSTANTMGR_H_INCLUDED
#define GAME_MEMORY_CONSTANTMGR_H_INCLUDED

#include <map>
#include <string>
#include <vector>

// The game-constant tables. They start empty; the game's constants live in its
// data resources.

typedef std::vector<std::vector<int>> ConstantTable;
typedef std::map<std::string, std::map<std::string, int>> ConstantMap;

extern ConstantTable* g_constants;
extern ConstantMap* g_constantmap;

//! Creates both tables, empty, when they do not exist yet.
void LoadConstants();
//! Does nothing: the tables live for the program.
void FreeConstants();

//! The value at row and column; 0 where the table has none.
int GetConstant(int row, int column);
//! The value of key in section; 0 where the table has none.
int GetConstant(const char* section, const char* key);

#endif
