#ifndef VQSWF_BUILTINS_AS_FLASH_H_INCLUDED
#define VQSWF_BUILTINS_AS_FLASH_H_INCLUDED

namespace vqswf
{

class as_object;
class player;

//! Gives the global object the built-in member "flash": the package object
//! whose built-in members "geom" and "Events" ActionScript 3 code finds on its
//! scope stack.
void flash_init(player* p, as_object* global);

} // namespace vqswf

#endif
