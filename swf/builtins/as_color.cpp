#include "swf/builtins/as_color.h"

#include "swf/base/SwfMemory.h"
#include "swf/builtins/as_builtins.h"
#include "swf/playback/character.h"
#include "swf/script/as_environment.h"

#include <cmath>
#include <cstdint>

namespace vqswf
{

namespace
{
enum
{
	RED = 0,
	GREEN = 1,
	BLUE = 2,
	ALPHA = 3
};

// the live target of a Color method's this, or null
character* color_target(const fn_call& fn)
{
	as_object* self = this_of_class(fn, CLASS_AS_COLOR);
	return self ? static_cast<as_color*>(self)->get_target() : nullptr;
}

// the names' numbers, from 1; 0 for any other name
int member_number(const vq_stringi& name, const char* const* names, int count)
{
	for (int i = 0; i < count; ++i)
		if (name == vq_stringi(names[i]))
			return i + 1;
	return 0;
}

const char* const kColorTransformMembers[] = {"redMultiplier", "greenMultiplier", "blueMultiplier",
                                              "alphaMultiplier", "redOffset", "greenOffset",
                                              "blueOffset", "alphaOffset", "rgb"};
const char* const kTransformMembers[] = {"colorTransform", "concatenatedColorTransform", "matrix",
                                         "concatenatedMatrix", "pixelBounds"};

// the cxform field of a ColorTransform member number 1 to 8
float& field_of(cxform& c, int number)
{
	return number <= 4 ? c.m_[number - 1][0] : c.m_[number - 5][1];
}
} // namespace

uint8_t color_byte(float multiplier)
{
	const float scaled = std::ceil(255.0f * multiplier);
	if (std::isnan(scaled) || scaled <= 0.0f)
		return 0;
	// beyond 64 bits only the low byte matters, which is then 0
	if (scaled >= 9.2e18f)
		return 0;
	return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 255);
}

float cxform_number(const as_value& value) { return finite_or_zero(value.to_number()); }

as_color::as_color(player* owner, character* target)
    : as_object(owner), m_target(target)
{
	if (target)
		m_saved = target->get_cxform();
	builtin_member("getRGB", as_value(as_color_getRGB));
	builtin_member("setRGB", as_value(as_color_setRGB));
	builtin_member("getTransform", as_value(as_color_gettransform));
	builtin_member("setTransform", as_value(as_color_settransform));
	set_ctor(as_value(as_global_color_ctor));
}

as_color::~as_color() {}

void as_global_color_ctor(const fn_call& fn)
{
	if (fn.nargs != 1 || !fn.result)
		return;
	character* target = cast_to<character>(fn.arg(0).to_object());
	if (!target)
		return;
	smart_ptr<as_color> color = new (swf::SMH_DEFAULT) as_color(fn.get_player(), target);
	fn.result->set_as_object(color.get_ptr());
}

void as_color_setRGB(const fn_call& fn)
{
	character* target = color_target(fn);
	if (!target || fn.nargs < 1)
		return;
	const int32_t v = truncate_to_int(fn.arg(0).to_number());
	cxform c = target->get_cxform();
	c.m_[RED][0] = static_cast<float>((v >> 16) & 255) / 255.0f;
	c.m_[GREEN][0] = static_cast<float>((v >> 8) & 255) / 255.0f;
	c.m_[BLUE][0] = static_cast<float>(v & 255) / 255.0f;
	target->set_cxform(c);
}

void as_color_getRGB(const fn_call& fn)
{
	character* target = color_target(fn);
	if (!target || !fn.result)
		return;
	const cxform& c = target->get_cxform();
	fn.result->set_int(color_byte(c.m_[RED][0]) * 65536 + color_byte(c.m_[GREEN][0]) * 256 +
	                   color_byte(c.m_[BLUE][0]));
}

void as_color_gettransform(const fn_call& fn)
{
	character* target = color_target(fn);
	if (!target || !fn.result)
		return;
	static const char* const kNames[4][2] = {{"ra", "rb"}, {"ga", "gb"}, {"ba", "bb"}, {"aa", "ab"}};
	const cxform& c = target->get_cxform();
	smart_ptr<as_object> result = new (swf::SMH_DEFAULT) as_object(fn.get_player());
	for (int channel = 0; channel < 4; ++channel)
	{
		const uint8_t byte = color_byte(c.m_[channel][0]);
		result->set_member(kNames[channel][0], as_value(static_cast<float>(byte) / 255.0f * 100.0f));
		result->set_member(kNames[channel][1], as_value(static_cast<int>(byte)));
	}
	fn.result->set_as_object(result.get_ptr());
}

void as_color_settransform(const fn_call& fn)
{
	character* target = color_target(fn);
	if (!target || fn.nargs < 1)
		return;
	as_object* source = fn.arg(0).to_object();
	if (!source)
		return;
	smart_ptr<as_object> hold(source);
	static const char* const kNames[4][2] = {{"ra", "rb"}, {"ga", "gb"}, {"ba", "bb"}, {"aa", "ab"}};
	const cxform& saved = static_cast<as_color*>(fn.this_ptr)->get_saved();
	cxform c = saved;
	for (int channel = 0; channel < 4; ++channel)
	{
		as_value v;
		float m = saved.m_[channel][0];
		if (source->get_member(kNames[channel][0], &v))
			m = saved.m_[channel][0] * (static_cast<float>(v.to_number()) / 100.0f);
		else if (source->get_member(kNames[channel][1], &v))
			m = static_cast<float>(v.to_number() / 255.0);
		c.m_[channel][0] = finite_or_zero(m);
	}
	// the getter may have run a script that removed the target
	if (character* live = color_target(fn))
		live->set_cxform(c);
}

bool as_color_transform::get_member(const vq_stringi& name, as_value* value)
{
	const int number = member_number(name, kColorTransformMembers, 9);
	if (number == 0)
		return as_object::get_member(name, value);
	if (number == 9)
		value->set_undefined();
	else
		value->set_double(field_of(m_cxform, number));
	return true;
}

bool as_color_transform::set_member(const vq_stringi& name, const as_value& value)
{
	const int number = member_number(name, kColorTransformMembers, 9);
	if (number == 0)
		return as_object::set_member(name, value);
	if (number < 9)
	{
		field_of(m_cxform, number) = cxform_number(value);
		return true;
	}
	const int32_t v = truncate_to_int(value.to_number());
	for (int channel = 0; channel < 4; ++channel)
		m_cxform.m_[channel][0] = 0.0f;
	m_cxform.m_[RED][1] = static_cast<float>((v >> 16) & 255);
	m_cxform.m_[GREEN][1] = static_cast<float>((v >> 8) & 255);
	m_cxform.m_[BLUE][1] = static_cast<float>(v & 255);
	m_cxform.m_[ALPHA][1] = 255.0f;
	return true;
}

void as_global_color_transform_ctor(const fn_call& fn)
{
	if (!fn.result)
		return;
	smart_ptr<as_color_transform> made = new (swf::SMH_DEFAULT) as_color_transform(fn.get_player());
	if (fn.nargs >= 1 && fn.nargs <= 8)
	{
		// multipliers then offsets, each in channel order
		for (int i = 0; i < fn.nargs; ++i)
			made->m_cxform.m_[i % 4][i / 4] = cxform_number(fn.arg(i));
	}
	fn.result->set_as_object(made.get_ptr());
}

as_transform::as_transform(player* owner, character* target)
    : as_object(owner), m_target(target)
{
}

as_transform::~as_transform() {}

bool as_transform::get_member(const vq_stringi& name, as_value* value)
{
	switch (member_number(name, kTransformMembers, 5))
	{
	case 0:
		return as_object::get_member(name, value);
	case 1:
		value->set_as_object(m_color_transform.get_ptr());
		return true;
	default:
		// found, and left as it was
		return true;
	}
}

bool as_transform::set_member(const vq_stringi& name, const as_value& value)
{
	switch (member_number(name, kTransformMembers, 5))
	{
	case 0:
		return as_object::set_member(name, value);
	case 1:
	{
		as_object* object = value.to_object();
		if (!object || !object->is(CLASS_AS_COLOR_TRANSFORM))
		{
			m_color_transform = nullptr;
			return true;
		}
		m_color_transform = static_cast<as_color_transform*>(object);
		if (m_target)
			m_target->set_cxform(m_color_transform->m_cxform);
		return true;
	}
	default:
		return true;
	}
}

void as_transform::held_objects(as_object* cut, array<as_object*>& found)
{
	as_object::held_objects(cut, found);
	if (!m_color_transform)
		return;
	if (m_color_transform.get_ptr() == cut)
		m_color_transform = nullptr;
	else
		found.push_back(m_color_transform.get_ptr());
}

void as_transform::alive_children(array<as_object*>& found)
{
	if (m_target)
		found.push_back(m_target.get_ptr());
}

void as_transform::release_members()
{
	m_target = nullptr;
	m_color_transform = nullptr;
	as_object::release_members();
}

void as_global_transform_ctor(const fn_call& fn)
{
	if (fn.nargs != 1 || !fn.result)
		return;
	character* target = cast_to<character>(fn.arg(0).to_object());
	if (!target)
	{
		fn.result->set_null();
		return;
	}
	smart_ptr<as_transform> made = new (swf::SMH_DEFAULT) as_transform(fn.get_player(), target);
	fn.result->set_as_object(made.get_ptr());
}

} // namespace vqswf
