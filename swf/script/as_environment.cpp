#include "swf/script/as_environment.h"

#include "swf/playback/player.h"

namespace vqswf
{

as_environment::as_environment(player* owner)
    : m_player(owner)
{
}

player* as_environment::get_player() const { return m_player.get_ptr(); }

} // namespace vqswf
