#pragma once
// Selection commands of the workspace, each one named undo state: select
// all, deselect and inverse. Each answers whether it changed anything;
// none opens a transaction when there is nothing to do (no document, or no
// selection where one is needed). None may be called inside an open
// transaction.

namespace Orvik::Document {

class WorkSpace;

namespace UserCommands {

// "Deselect": the active selection becomes none (the selection stays listed).
bool Deselect(WorkSpace& workspace);
// "Select All": the active selection (or a fresh one) covers the document
// with 255.
bool SelectAll(WorkSpace& workspace);
// "Inverse select": the active selection becomes 255 minus its values over
// the document, 255 where it had no channel.
bool InverseSelection(WorkSpace& workspace);

} // namespace UserCommands
} // namespace Orvik::Document
