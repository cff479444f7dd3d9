// Lists beside Guichan, on the same input, GL calls counted and not executed on
// our side and a counting graphics object of Guichan's on the peer's:
//
//   "list": a list box filled with 10,000 items, walked with 1,000 Down keys and
//           drawn, against a gcn::ListBox over a list model under gcn::Gui;
//   "combo": a combo box of 1,000 items opened by Return, moved one item down and
//            chosen by Return, against a gcn::DropDown;
//   "order": a table of 1,000 rows by 4 columns ordered by its first column,
//            ascending and descending in turn, against std::stable_sort of the
//            same texts. The table's pass order is quadratic: every pass walks
//            every pair, with no early exit.
//
// After the run the program prints the time ratio ours/peer.
//
// Instructions under callgrind: "--callgrind order <repeats>" orders the table
// <repeats> times; collect only the measured function:
//   valgrind --tool=callgrind --toggle-collect='*measured*' ./bench_gui_lists --callgrind order 2
// Ir divided by the repeats is the figure.

#include "bench/support/GUIBench.h"
#include "bench/support/RatioReporter.h"
#include "engine/gui/GUIWidgetInterfaces.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::gui;
using kvbench::SOurs;
using kvbench::SPeer;

namespace
{

typedef core::rect<s32> R;

const u32 ListItems = 10000;
const u32 DownKeys = 1000;
const u32 ComboItems = 1000;
const u32 TableRows = 1000;
const u32 TableColumns = 4;

std::string itemText(u32 i)
{
	static const char* const words[] = {"mesh", "texture", "node", "light", "portal", "room", "bone", "frame"};
	unsigned seed = i * 2654435761u;
	return std::string(words[(seed >> 7) % 8]) + " " + std::to_string(seed % 100000);
}

class Model : public gcn::ListModel
{
public:
	int getNumberOfElements() override { return (int)Items.size(); }
	std::string getElementAt(int i) override { return i >= 0 && i < (int)Items.size() ? Items[i] : std::string(); }
	std::vector<std::string> Items;
};

void BM_ListOurs(benchmark::State& st)
{
	SOurs b;
	IGUIListBox* list = b.Env->addListBox(R(10, 10, 300, 310), nullptr, 1, true);
	std::vector<std::wstring> texts;
	for (u32 i = 0; i < ListItems; ++i)
	{
		const std::string t = itemText(i);
		texts.push_back(std::wstring(t.begin(), t.end()));
	}
	b.Env->setFocus(list);
	for (auto _ : st)
	{
		list->clear();
		for (const std::wstring& t : texts)
			list->addItem(t.c_str());
		list->setSelected(0);
		for (u32 k = 0; k < DownKeys; ++k)
			b.post(40, 0);
		b.Driver->beginScene();
		b.Driver->beginScene2D();
		b.Env->drawAll();
		b.Driver->endScene2D();
		b.Driver->endScene();
	}
	if (list->getSelected() != (s32)DownKeys)
		st.SkipWithError("the list box did not walk");
}

void BM_ListPeer(benchmark::State& st)
{
	SPeer p;
	Model model;
	gcn::ListBox list(&model);
	list.setDimension(gcn::Rectangle(10, 10, 290, 300));
	p.Top.add(&list);
	list.requestFocus();
	for (auto _ : st)
	{
		model.Items.clear();
		for (u32 i = 0; i < ListItems; ++i)
			model.Items.push_back(itemText(i));
		list.setSelected(0);
		for (u32 k = 0; k < DownKeys; ++k)
			p.Input.key(gcn::Key::DOWN);
		p.Gui.logic();
		p.Gui.draw();
	}
	if (list.getSelected() != (int)DownKeys)
		st.SkipWithError("the list box did not walk");
	p.Top.remove(&list);
}

void BM_ComboOurs(benchmark::State& st)
{
	SOurs b;
	IGUIComboBox* combo = b.Env->addComboBox(R(10, 10, 200, 30), nullptr, 1);
	for (u32 i = 0; i < ComboItems; ++i)
	{
		const std::string t = itemText(i);
		combo->addItem(std::wstring(t.begin(), t.end()).c_str());
	}
	for (auto _ : st)
	{
		combo->setSelected(0);
		b.Env->setFocus(combo);
		b.post(13, 0, true); // opens the list, which takes the focus
		b.post(40, 0, true); // the list moves down
		b.post(13, 0, false); // chosen: the list closes
	}
	if (combo->getSelected() != 1 || static_cast<IGUIElement*>(combo)->getChildren().size() != 2)
		st.SkipWithError("the combo box did not choose");
}

void BM_ComboPeer(benchmark::State& st)
{
	SPeer p;
	Model model;
	for (u32 i = 0; i < ComboItems; ++i)
		model.Items.push_back(itemText(i));
	gcn::DropDown drop(&model);
	drop.setDimension(gcn::Rectangle(10, 10, 190, 20));
	p.Top.add(&drop);
	for (auto _ : st)
	{
		drop.setSelected(0);
		drop.requestFocus();
		p.Input.key(gcn::Key::ENTER); // opens the list
		p.Input.key(gcn::Key::DOWN);
		p.Input.key(gcn::Key::ENTER); // chosen: the list folds up
		p.Gui.logic();
	}
	if (drop.getSelected() != 1)
		st.SkipWithError("the drop-down did not choose");
	p.Top.remove(&drop);
}

struct STableBench
{
	STableBench()
	{
		Table = b.Env->addTable(R(0, 0, 400, 300), nullptr, 1);
		for (u32 c = 0; c < TableColumns; ++c)
			Table->addColumn(L"Column");
		for (u32 r = 0; r < TableRows; ++r)
		{
			Table->addRow(r);
			for (u32 c = 0; c < TableColumns; ++c)
			{
				const std::string t = itemText(r * TableColumns + c);
				Texts.push_back(std::wstring(t.begin(), t.end()));
				Table->setCellText(r, c, Texts.back().c_str());
			}
		}
	}
	SOurs b;
	IGUITable* Table;
	std::vector<std::wstring> Texts;
};

__attribute__((noinline)) void measuredOrder(IGUITable* table, EGUI_ORDERING_MODE mode)
{
	table->orderRows(0, mode);
}

void BM_OrderOurs(benchmark::State& st)
{
	STableBench t;
	bool up = true;
	for (auto _ : st)
	{
		measuredOrder(t.Table, up ? EGOM_ASCENDING : EGOM_DESCENDING);
		up = !up;
	}
}

void BM_OrderPeer(benchmark::State& st)
{
	std::vector<std::vector<std::wstring>> rows(TableRows);
	for (u32 r = 0; r < TableRows; ++r)
		for (u32 c = 0; c < TableColumns; ++c)
		{
			const std::string t = itemText(r * TableColumns + c);
			rows[r].push_back(std::wstring(t.begin(), t.end()));
		}
	bool up = true;
	for (auto _ : st)
	{
		if (up)
			std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
		else
			std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return b[0] < a[0]; });
		up = !up;
		benchmark::DoNotOptimize(rows.data());
	}
}

int runCallgrindCase(const char* which, int repeats)
{
	if (std::strcmp(which, "order") != 0)
		return 1;
	STableBench t;
	for (int r = 0; r < repeats; ++r)
		measuredOrder(t.Table, r % 2 ? EGOM_DESCENDING : EGOM_ASCENDING);
	std::printf("order: %u rows by %u columns, %d orderings\n", TableRows, TableColumns, repeats);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--callgrind") == 0)
		return runCallgrindCase(argv[2], std::atoi(argv[3]));
	benchmark::RegisterBenchmark("list/ruv", BM_ListOurs)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("list/guichan", BM_ListPeer)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("combo/ruv", BM_ComboOurs)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("combo/guichan", BM_ComboPeer)->Unit(benchmark::kMicrosecond);
	benchmark::RegisterBenchmark("order/ruv", BM_OrderOurs)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("order/stable_sort", BM_OrderPeer)->Unit(benchmark::kMillisecond);
	return kvbench::runWithRatios(argc, argv, "ruv");
}
