#ifndef VQSWF_SCRIPT_AS_ENVIRONMENT_H_INCLUDED
#define VQSWF_SCRIPT_AS_ENVIRONMENT_H_INCLUDED

#include "swf/base/ref_counted.h"

namespace vqswf
{

class player;

//! Where a script runs: its player, stack and variables.
class as_environment
{
public:
	explicit as_environment(player* owner);
	player* get_player() const;

private:
	weak_ptr<player> m_player;
};

} // namespace vqswf

#endif
