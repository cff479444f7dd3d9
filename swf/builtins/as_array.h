#ifndef VQSWF_BUILTINS_AS_ARRAY_H_INCLUDED
#define VQSWF_BUILTINS_AS_ARRAY_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

//! A script array: its elements are members named by their index.
class as_array : public as_object
{
public:
	explicit as_array(player* owner);

	bool is(int class_id) const override { return class_id == 15 || as_object::is(class_id); }
	const char* to_string() override;
	bool get_member(const vq_stringi& name, as_value* value) override;
	bool set_member(const vq_stringi& name, const as_value& value) override;

	int size() const { return m_size; }
	void push(const as_value& value);
	as_value pop();
	//! The element at index, undefined when absent.
	as_value get(int index);

private:
	int m_size = 0;
	vq_string m_text;
};

//! The native Array constructor; with the count and first index both -1 it
//! takes the element count and the elements from the stack.
void as_global_array_ctor(const fn_call& fn);
void as_array_init_builtins();

} // namespace vqswf

#endif
