// SPDX-License-Identifier: MIT
// One Solve into the window's pane: empty, holding 2,000 blocks, and the whole-text rewrite it replaces.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "window/calvora_dlg.h"
#include "window/syn_script_edit.h"
#include "tests/support/test_platform.h"

namespace {

constexpr int kFullPane = 2000;
constexpr const char kEquation[] = "x=sin(2)+3*cos(1.5)";

// A started and shown dialog that appends every solution (the check box
// off), its pane holding `blocks` solution blocks.
struct Window {
  QTemporaryDir folder;
  window::CTestPlatform platform;
  std::unique_ptr<window::CCalvoraDlg> dlg;

  explicit Window(int blocks) {
    dlg = std::make_unique<window::CCalvoraDlg>(
        platform, window::CStartup{{"calvora"}, folder.path().toStdString() + "/", ""});
    dlg->OnInitDialog();
    dlg->show();
    dlg->m_CHKAutoClear->setChecked(false);
    dlg->m_EDTEquation->setText(QString::fromLatin1(kEquation));
    for (int i = 0; i < blocks; ++i) dlg->OnSolve();
    QApplication::processEvents();
  }
  window::CSynScriptEdit& Pane() { return *dlg->m_EDTOutput; }
};

// The Solve command alone; the repaint it causes runs outside the timing.
// An empty pane is emptied again before each run.
void SolveCommand(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  Window w(blocks);
  for (auto _ : state) {
    w.dlg->OnSolve();
    state.PauseTiming();
    QApplication::processEvents();
    if (blocks == 0) w.Pane().ClearText();
    state.ResumeTiming();
  }
  state.counters["pane_bytes"] = static_cast<double>(w.Pane().TextLength());
}

// The Solve command and the repaint of the window that shows its result.
void SolveAndRepaint(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  Window w(blocks);
  for (auto _ : state) {
    w.dlg->OnSolve();
    QApplication::processEvents();
    if (blocks == 0) {
      state.PauseTiming();
      w.Pane().ClearText();
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
}

// What rewriting and recolouring the whole text for every block costs: the
// pane's text replaced by itself plus one more block.
void RewriteWholeText(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0));
  Window w(blocks + 1);
  const std::string piece = w.Pane().Text().substr(0, w.Pane().TextLength() / static_cast<std::size_t>(blocks + 1));
  w.Pane().SetText(w.Pane().Text().substr(0, w.Pane().TextLength() - piece.size()));
  for (auto _ : state) {
    w.Pane().SetText(w.Pane().Text() + piece);
    state.PauseTiming();
    QApplication::processEvents();
    if (blocks == 0) w.Pane().ClearText();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(SolveCommand)->Arg(0)->Arg(100)->Arg(kFullPane)->Arg(8000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(SolveAndRepaint)->Arg(0)->Arg(kFullPane)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(RewriteWholeText)->Arg(0)->Arg(kFullPane)->Unit(benchmark::kMicrosecond)->Iterations(20);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The dialogs' start-up writes the per-user settings folder and the
  // installation record; both go to a folder of the benchmark's own.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("CALVORA_SHARED_DIR", QFile::encodeName(home.filePath(QStringLiteral("shared"))));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
