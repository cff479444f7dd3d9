#ifndef VQSWF_BUILTINS_AS_ARRAY_H_INCLUDED
#define VQSWF_BUILTINS_AS_ARRAY_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

//! A script array: its elements are its enumerable members, named by their
//! index; every enumerable member counts as one.
class as_array : public as_object
{
public:
	//! Elements one constructor call makes at most: an array of them (some
	//! 90 MB of member table) stays within the bound on script memory.
	static const int kMaxElements = 262144;

	explicit as_array(player* owner);

	bool is(int class_id) const override { return class_id == CLASS_AS_ARRAY || as_object::is(class_id); }
	//! The elements' texts in the text order of their names, joined with ",".
	const char* to_string() override;
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;

	//! The number of enumerable members.
	int size() const;
	void push(const as_value& value);
	//! Removes the element at size() - 1 into value; false (value unchanged)
	//! when there is none.
	bool pop(as_value* value);
	void erase(const vq_stringi& name);
	//! The element at index, undefined when absent.
	as_value get(int index);

private:
	vq_string m_text;
	// set while to_string runs, so an array holding itself ends
	bool m_converting = false;
};

//! The native Array constructor; with the count and first index both -1 it
//! takes the element count and the elements from the stack.
void as_global_array_ctor(const fn_call& fn);
void as_array_tostring(const fn_call& fn);
void as_array_push(const fn_call& fn);
void as_array_pop(const fn_call& fn);
void as_array_length(const fn_call& fn);
void as_array_init_builtins();

} // namespace vqswf

#endif
