#ifndef VQSWF_SCRIPT_AS_3_FUNCTION_H_INCLUDED
#define VQSWF_SCRIPT_AS_3_FUNCTION_H_INCLUDED

#include "swf/base/array.h"
#include "swf/io/membuf.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_function.h"

namespace vqswf
{

class stream;

//! One method of an ActionScript 3 byte-code file: its signature, its body
//! and a small interpreter for straight-line initialisation code.
class as_3_function : public as_function
{
public:
	as_3_function(abc_def* abc, int method, player* owner);
	~as_3_function() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_3_FUNCTION || as_function::is(class_id); }
	void operator()(const fn_call& fn) override;

	//! The method record: signature, name, flags and optional values.
	void read(stream* in);
	//! The body record that follows the method index.
	void read_body(stream* in);

	void execute(array<as_value>& lregister, array<as_value>& stack, array<as_value>& scope, as_value* result);

	//! The file the method belongs to; held weakly, since the file holds its
	//! methods: a method that outlives its file runs nothing.
	weak_ptr<abc_def> m_abc;
	int m_return_type = 0;
	array<int> m_param_type;
	int m_name = 0;
	uint8_t m_flags = 0;
	array<option_detail> m_options;
	int m_method = 0;
	int m_max_stack = 0;
	int m_local_count = 0;
	int m_init_scope_depth = 0;
	int m_max_scope_depth = 0;
	membuf m_code;
	array<smart_ptr<except_info> > m_exception;
	array<smart_ptr<traits_info> > m_trait;
};

} // namespace vqswf

#endif
