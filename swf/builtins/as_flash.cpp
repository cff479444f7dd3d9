#include "swf/builtins/as_flash.h"

#include "swf/base/SwfMemory.h"
#include "swf/script/as_object.h"

namespace vqswf
{

void flash_init(player* p, as_object* global)
{
	if (!global)
		return;
	as_object* flash = new (swf::SMH_DEFAULT) as_object(p);
	flash->builtin_member("geom", as_value(new (swf::SMH_DEFAULT) as_object(p)));
	flash->builtin_member("Events", as_value(new (swf::SMH_DEFAULT) as_object(p)));
	global->builtin_member("flash", as_value(flash));
}

} // namespace vqswf
