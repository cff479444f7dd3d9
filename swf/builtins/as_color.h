#ifndef VQSWF_BUILTINS_AS_COLOR_H_INCLUDED
#define VQSWF_BUILTINS_AS_COLOR_H_INCLUDED

#include "swf/script/as_object.h"
#include "swf/types/vqswf_types.h"

namespace vqswf
{

struct fn_call;
class character;

//! A Color: reads and replaces a display object's colour transform, which
//! it does not keep alive.
class as_color : public as_object
{
public:
	as_color(player* owner, character* target);
	~as_color() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_COLOR || as_object::is(class_id); }
	//! Null once the target has gone.
	character* get_target() const { return m_target.get_ptr(); }
	//! The target's transform when the Color was made: the base of setTransform.
	const cxform& get_saved() const { return m_saved; }

private:
	weak_ptr<character> m_target;
	cxform m_saved;
};

//! A ColorTransform: eight numbers seen as members.
class as_color_transform : public as_object
{
public:
	explicit as_color_transform(player* owner)
	    : as_object(owner)
	{
	}

	bool is(int class_id) const override { return class_id == CLASS_AS_COLOR_TRANSFORM || as_object::is(class_id); }
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;

	cxform m_cxform;
};

//! A Transform: keeps its target and the ColorTransform last assigned.
class as_transform : public as_object
{
public:
	as_transform(player* owner, character* target);
	~as_transform() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_TRANSFORM || as_object::is(class_id); }
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;
	void release_members() override;

protected:
	//! The ColorTransform last assigned, held outside the members.
	void held_objects(as_object* cut, array<as_object*>& found) override;
	//! The target, which may have left the stage: marked as a clip's display list marks.
	void alive_children(array<as_object*>& found) override;

private:
	smart_ptr<character> m_target;
	smart_ptr<as_color_transform> m_color_transform;
};

//! The byte of a colour multiplier: ceil(255 m), its low 8 bits (2 gives 254;
//! NaN and negative values give 0).
uint8_t color_byte(float multiplier);
//! A script value as one of the eight numbers: single precision, and 0
//! for what is not finite.
float cxform_number(const as_value& value);

void as_global_color_ctor(const fn_call& fn);
void as_color_getRGB(const fn_call& fn);
void as_color_setRGB(const fn_call& fn);
void as_color_gettransform(const fn_call& fn);
void as_color_settransform(const fn_call& fn);
void as_global_color_transform_ctor(const fn_call& fn);
void as_global_transform_ctor(const fn_call& fn);

} // namespace vqswf

#endif
