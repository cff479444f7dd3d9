#include "swf/movie/character_def.h"

#include "swf/movie/generic_character.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

namespace vqswf
{

character_def::character_def(player* owner)
    : m_player(owner)
{
}

character_def::~character_def() {}

character* character_def::create_character_instance(character* parent, int id)
{
	return new (swf::SMH_DEFAULT) generic_character(get_player(), this, parent, id);
}

player* character_def::get_player() const { return m_player.get_ptr(); }

void character_def::set_registered_class_constructor(const as_value& constructor)
{
	m_registered_class_constructor = constructor.to_function();
}

void character_def::instanciate_registered_class(character* instance)
{
	as_function* constructor = m_registered_class_constructor.get_ptr();
	if (!constructor)
	{
		constructor = instanciate_class(instance);
		m_registered_class_constructor = constructor;
		if (!constructor)
			return;
	}
	instance->set_this(instance);
	instance->create_proto(as_value(constructor));
	as_environment env(get_player());
	call_method(as_value(constructor), &env, as_value(instance), 0, 0);
}

} // namespace vqswf
