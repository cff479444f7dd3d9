#ifndef VQSWF_SCRIPT_AS_OBJECT_INTERFACE_H_INCLUDED
#define VQSWF_SCRIPT_AS_OBJECT_INTERFACE_H_INCLUDED

#include "swf/base/ref_counted.h"

namespace vqswf
{

//! The class ids that is() answers: a class answers its own and its bases'.
//! Every script object answers CLASS_AS_OBJECT; definitions (character_def
//! and below) do not.
enum class_ids
{
	CLASS_AS_OBJECT = 0,
	CLASS_CHARACTER = 1,
	CLASS_SPRITE_INSTANCE = 2,
	CLASS_AS_FUNCTION = 3,
	CLASS_AS_C_FUNCTION = 4,
	CLASS_AS_S_FUNCTION = 5,
	CLASS_AS_3_FUNCTION = 6,
	CLASS_MOVIE_DEF_IMPL = 7,
	CLASS_MOVIE_DEFINITION_SUB = 8,
	CLASS_CHARACTER_DEF = 9,
	CLASS_SPRITE_DEFINITION = 10,
	CLASS_SOUND_SAMPLE = 12,
	CLASS_AS_KEY = 14,
	CLASS_AS_ARRAY = 15,
	CLASS_AS_COLOR = 16,
	CLASS_AS_SOUND = 17,
	CLASS_FONT = 18,
	CLASS_CANVAS = 19,
	CLASS_AS_SELECTION = 22,
	CLASS_AS_POINT = 23,
	CLASS_AS_MATRIX = 24,
	CLASS_AS_TRANSFORM = 25,
	CLASS_AS_COLOR_TRANSFORM = 26,
	CLASS_AS_NETCONNECTION = 27,
	CLASS_AS_LISTENER = 28,
	CLASS_AS_DATE = 29,
	CLASS_EDIT_TEXT_CHARACTER = 30,
	CLASS_BITMAP_CHARACTER = 31,
	CLASS_AS_XMLSOCK = 32,
	CLASS_AS_TEXTFORMAT = 33,
	CLASS_AS_MCLOADER = 34,
	CLASS_AS_TIMER = 35,
	CLASS_AS_LOADVARS = 36,
	CLASS_AS_EVENT = 37,
	CLASS_AS_MOUSE_EVENT = 38
};

//! Base of everything a script can hold: counted, and asked for its kind by
//! class id.
class as_object_interface : public ref_counted
{
public:
	virtual bool is(int type) const { return false; }
};

class character;
class sprite_instance;
class as_c_function;
class as_s_function;

//! The class id that cast_to asks of an object for each class it takes.
template <class T> struct class_id_of;
template <> struct class_id_of<character> { static const int value = CLASS_CHARACTER; };
template <> struct class_id_of<sprite_instance> { static const int value = CLASS_SPRITE_INSTANCE; };
template <> struct class_id_of<as_c_function> { static const int value = CLASS_AS_C_FUNCTION; };
template <> struct class_id_of<as_s_function> { static const int value = CLASS_AS_S_FUNCTION; };

//! p as a T when it is one (its is() answers T's class id), else null; null
//! gives null. T must be complete where this is used.
template <class T> T* cast_to(as_object_interface* p)
{
	return p && p->is(class_id_of<T>::value) ? static_cast<T*>(p) : nullptr;
}
template <class T> const T* cast_to(const as_object_interface* p)
{
	return p && p->is(class_id_of<T>::value) ? static_cast<const T*>(p) : nullptr;
}

} // namespace vqswf

#endif
