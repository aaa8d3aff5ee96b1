#pragma once
// Starting a grid search whose parameters are in Grid_Search, running it on the main window's
// grid-search thread, and ending it on the grid-search timer: the best model installed, the
// column-statistics file put in place, the interim file offered when models are left, and the
// report in the run log and the results table.

namespace ostrel {

// Opens the optional column-statistics file, shows the progress window, starts the clock, the
// timer and the search. Called by the parameter form, by Resume Grid Search and by a search area
// dragged on the canvas. A search that is alive is left alone; one that cannot run is reported. No
// search starts once the program ends unattended, though it comes while the file is asked for.
void LaunchGridSearch();

// A search has been launched and its report is not yet written.
bool GridSearchAlive();

// The parameter form stands open: its OK sets a search up, so no other may start meanwhile.
bool GridSearchFormOpen();

// Restore > Grid Search Parameters: the parameter form; Restore > Resume Grid Search: the search
// kept in an interim file goes on. The menu bar's gate keeps both from a search that is alive, and
// Resume from the open form.
bool RestoreGridSearchParams_Action();
bool RestoreResumeGridSearch_Action();

// The body of the grid-search thread: merges the trials ready within a slice; once the loops have
// ended, installs the best model in the program's model. False when the search has ended.
bool Thread_GridSearch_Run();

// The Suspend button: the search stops before its next trial and installs the best model found so
// far; pressed during the final pass that applies that model, it changes nothing.
void SuspendGridSearch();

// The program is ending: a search that is alive stops at once as Suspend stops it, without
// installing a model, its workers abandon their trials and finish, and it ends as the timer ends it
// (the column-statistics file put in place, the interim file offered when models are left, unless
// the program ends unattended). Nothing happens when no search is alive, nor while the end of one
// is under way: it asks once.
void EndGridSearchForQuit();

// The program ends without going back to its event loop (exit() called inside it, as when the
// display is lost): the workers of a search that is alive abandon their trials and finish before
// the statics they use go, and the column-statistics file is put in place with the rows merged so
// far, as a quit signal leaves it. The program ends unattended by then: nothing is shown or asked.
void AbandonGridSearchAtExit();

// The program is asked to end while the end of a search is under way, its interim question or file
// dialog perhaps open: true when one is, and then the program ends once that end has finished, the
// question answered and the file written. False, and nothing happens, when none is under way.
bool QuitAfterSearchEnd();

// The grid-search timer: writes the progress window, and once the search has stopped and its
// workers have finished, ends it (once) and switches itself off.
void Timer_GridSearch_Action();

} // namespace ostrel
