/*
 * Compiles a JSON rules file into a tree of expressions and evaluates them to decide on reads and
 * writes. Rules::Parse walks the JSON with ReadNode, which gives each rule's text to Parser and
 * keeps the result in a RuleNode. CanRead and CheckWrite follow a path down that tree with
 * ChildRules, which binds $variables, and run an Evaluator on the rules they meet. A wrong type or
 * an undefined operation yields an Error value, and a rule passes only when its result is the
 * boolean true. TreeBefore answers lookups as they were before a write, from the old values it
 * holds.
 */
#include "platform/cloud/server/Rules.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string_view>
#include <variant>

#include "platform/cloud/RestProtocol.h"
#include "platform/cloud/Tree.h"
#include "platform/cloud/Variant.h"

namespace cloud::server {
namespace {

// --- values an expression works with --------------------------------------------------------------

struct Snapshot {
  // Not owned: the tree must outlive each value made from this snapshot.
  const TreeView* tree;
  Path path;
};

// `type` tells which of the other fields counts. A Value made without arguments is an Error, so a
// result nobody filled in cannot pass a rule.
struct Value {
  enum class Type { Error, Null, Bool, Number, String, Snapshot, Map, Regex, Array };
  Type type = Type::Error;
  bool boolean = false;
  double number = 0;
  std::string text;
  Snapshot snapshot;
  // Shared, so copying a Value copies a pointer and not the whole map; the same goes for the
  // compiled expression below.
  std::shared_ptr<const Variant::Map> map;
  std::shared_ptr<const std::regex> regex;
  std::vector<Value> items;

  static Value Error() { return {}; }
  static Value Null() {
    Value v;
    v.type = Type::Null;
    return v;
  }
  static Value Bool(bool b) {
    Value v;
    v.type = Type::Bool;
    v.boolean = b;
    return v;
  }
  static Value Number(double n) {
    Value v;
    // Overflow ends here as an Error: 1e308 * 10 is infinite, so a comparison with it fails
    // instead of holding for every finite limit.
    v.type = std::isfinite(n) ? Type::Number : Type::Error;
    v.number = n;
    return v;
  }
  static Value String(std::string s) {
    Value v;
    v.type = Type::String;
    v.text = std::move(s);
    return v;
  }
  static Value Of(const Snapshot& s) {
    Value v;
    v.type = Type::Snapshot;
    v.snapshot = s;
    return v;
  }
  static Value Of(const Variant& x) {
    switch (x.type()) {
      case Variant::Type::Null:
        return Null();
      case Variant::Type::Bool:
        return Bool(x.boolValue());
      case Variant::Type::Int64:
      case Variant::Type::Double:
        // Both number types become a double, so a rule sees no difference between 1 and 1.0.
        return Number(x.doubleValue());
      case Variant::Type::String:
        return String(x.stringValue());
      case Variant::Type::Map: {
        Value v;
        v.type = Type::Map;
        v.map = std::make_shared<Variant::Map>(x.map());
        return v;
      }
    }
    return Error();
  }
  bool is(Type t) const { return type == t; }
};

// The value stored at a snapshot (val()): a scalar, or a map of the children.
Value ValueOf(const NodePtr& n) {
  // An absent node reads as null, which is what lets `data.val() == null` test that nothing is
  // stored.
  if (!n) return Value::Null();
  switch (n->type) {
    case Node::Type::Bool:
      return Value::Bool(n->boolean);
    case Node::Type::Int64:
      // Integers beyond 2^53 may be rounded here, so two neighbouring large ones can compare as
      // equal.
      return Value::Number(double(n->integer));
    case Node::Type::Double:
      return Value::Number(n->number);
    case Node::Type::String:
      return Value::String(n->text);
    case Node::Type::Map:
      return Value::Of(Node::ToVariant(n));
  }
  return Value::Error();
}

// A snapshot holds a path, not a node; the lookup happens at this call. With a TreeBefore it may
// have to rebuild a node, so avoid repeating it.
NodePtr NodeAt(const Snapshot& s) { return s.tree->At(s.path); }

// --- expressions ----------------------------------------------------------------------------------

struct Expr {
  // `args` depends on the kind: Binary has left and right, Ternary has the condition, then the
  // value for true, then the one for false. Evaluator relies on these positions.
  enum class Kind { Literal, Name, Member, Call, Unary, Binary, Ternary, Array };
  Kind kind;
  std::string name;  // a variable, member or method, or the operator
  Value literal;
  std::vector<std::unique_ptr<Expr>> args;  // operands; for Member and Call the target comes first
};
using ExprPtr = std::unique_ptr<Expr>;

ExprPtr Make(Expr::Kind kind, std::string name = {}) {
  auto e = std::make_unique<Expr>();
  e->kind = kind;
  e->name = std::move(name);
  return e;
}

// Recursive descent over the rules language's expressions (a JavaScript-like subset).
class Parser {
 public:
  // Only views `text`, which must outlive the parser. The finished tree has its own copies of
  // names and literals and does not need it.
  explicit Parser(std::string_view text) : s_(text) {}

  // Accepts the text only as a whole. For "1 2" the expression ends after the 1, the 2 is left
  // over, and the error says "unexpected text at character 3". On any error the partly built tree
  // is dropped, which matters because it may hold null operands.
  ExprPtr ParseAll(std::string& error) {
    ExprPtr e = Ternary();
    Skip();
    if (error_.empty() && i_ != s_.size()) Fail("unexpected text");
    if (!error_.empty()) {
      error = error_ + " at character " + std::to_string(i_ + 1);
      return nullptr;
    }
    return e;
  }

 private:
  void Fail(const std::string& why) {
    // The first failure is kept; later ones tend to be its consequences.
    if (error_.empty()) error_ = why;
  }
  void Skip() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Passes over spaces, then consumes `token` if it comes next. On false nothing but spaces has
  // been passed, so callers can try one token after another.
  bool Eat(std::string_view token) {
    Skip();
    if (s_.substr(i_, token.size()) != token) return false;
    // "=" must not be eaten out of "==", nor "<" out of "<="
    if ((token == "=" || token == "<" || token == ">" || token == "!") && i_ + 1 < s_.size() && s_[i_ + 1] == '=')
      return false;
    if ((token == "&" || token == "|") && i_ + 1 < s_.size() && s_[i_ + 1] == token[0]) return false;
    i_ += token.size();
    return true;
  }
  // Bounds the recursion so that a long run of '(' or '!' cannot exhaust the stack. Ternary and
  // Unary count, since each cycle of the grammar passes through one of them, and both count down
  // again when done. A pair of parentheses passes through both and costs two, so 99 nested pairs
  // fit in the 200.
  bool Depth() {
    if (++depth_ > 200) {
      Fail("the expression is nested too deeply");
      return false;
    }
    return true;
  }

  ExprPtr Binary(ExprPtr left, std::string op, ExprPtr right) {
    auto e = Make(Expr::Kind::Binary, std::move(op));
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
  }

  // The loosest level; each level below calls the next tighter one for its operands. Both branches
  // are read as a Ternary again, so `a ? b : c ? d : e` means `a ? b : (c ? d : e)`.
  ExprPtr Ternary() {
    if (!Depth()) return nullptr;
    ExprPtr cond = Or();
    if (Eat("?")) {
      auto e = Make(Expr::Kind::Ternary);
      e->args.push_back(std::move(cond));
      e->args.push_back(Ternary());
      if (!Eat(":")) Fail("':' expected");
      e->args.push_back(Ternary());
      --depth_;
      return e;
    }
    --depth_;
    return cond;
  }
  // Like the binary levels below, it loops and folds to the left: `a || b || c` becomes `(a || b)
  // || c`. The loop stops at an error, so a broken text is not read on.
  ExprPtr Or() {
    ExprPtr e = And();
    while (error_.empty() && Eat("||")) e = Binary(std::move(e), "||", And());
    return e;
  }
  // Called by Or for its operands, so && binds tighter: `a || b && c` is `a || (b && c)`.
  ExprPtr And() {
    ExprPtr e = Equality();
    while (error_.empty() && Eat("&&")) e = Binary(std::move(e), "&&", Equality());
    return e;
  }
  ExprPtr Equality() {
    ExprPtr e = Comparison();
    while (error_.empty()) {
      // The three-character form goes first, or "==" would match its start and leave a stray "=".
      // Both forms are stored as "==", so Evaluator::Binary has a single equality to handle; the
      // same holds for "!=".
      if (Eat("===") || Eat("=="))
        e = Binary(std::move(e), "==", Comparison());
      else if (Eat("!==") || Eat("!="))
        e = Binary(std::move(e), "!=", Comparison());
      else
        break;
    }
    return e;
  }
  // Binds tighter than equality, so `a < b == c` compares the result of `a < b` with c.
  ExprPtr Comparison() {
    ExprPtr e = Additive();
    while (error_.empty()) {
      if (Eat("<="))
        e = Binary(std::move(e), "<=", Additive());
      else if (Eat(">="))
        e = Binary(std::move(e), ">=", Additive());
      else if (Eat("<"))
        e = Binary(std::move(e), "<", Additive());
      else if (Eat(">"))
        e = Binary(std::move(e), ">", Additive());
      else
        break;
    }
    return e;
  }
  // Folding to the left matters for subtraction: `10 - 3 - 2` is `(10 - 3) - 2`, which is 5, not
  // 9.
  ExprPtr Additive() {
    ExprPtr e = Multiplicative();
    while (error_.empty()) {
      if (Eat("+"))
        e = Binary(std::move(e), "+", Multiplicative());
      else if (Eat("-"))
        e = Binary(std::move(e), "-", Multiplicative());
      else
        break;
    }
    return e;
  }
  ExprPtr Multiplicative() {
    ExprPtr e = Unary();
    while (error_.empty()) {
      if (Eat("*"))
        e = Binary(std::move(e), "*", Unary());
      else if (Eat("/"))
        e = Binary(std::move(e), "/", Unary());
      else if (Eat("%"))
        e = Binary(std::move(e), "%", Unary());
      else
        break;
    }
    return e;
  }
  // Binds tighter than the binary operators but looser than '.', so `!data.exists()` negates the
  // result of the call, while `!a == b` means `(!a) == b`. It calls itself for the operand, which
  // allows `!!a`.
  ExprPtr Unary() {
    if (!Depth()) return nullptr;
    ExprPtr e;
    if (Eat("!")) {
      e = Make(Expr::Kind::Unary, "!");
      e->args.push_back(Unary());
    } else if (Eat("-")) {
      e = Make(Expr::Kind::Unary, "-");
      e->args.push_back(Unary());
    } else {
      e = Postfix();
    }
    --depth_;
    return e;
  }
  // Wraps what it has so far in a new node for each ".name". `data.child('a').val()` becomes a
  // Call of val whose first argument is the Call of child, whose first argument is the Name data.
  ExprPtr Postfix() {
    ExprPtr e = Primary();
    while (error_.empty()) {
      if (Eat(".")) {
        std::string name = Identifier();
        if (name.empty()) {
          Fail("a name expected after '.'");
          break;
        }
        Skip();
        // A '(' after the name is all that tells a method call from a member.
        if (i_ < s_.size() && s_[i_] == '(') {
          ++i_;
          auto call = Make(Expr::Kind::Call, name);
          call->args.push_back(std::move(e));
          Skip();
          // With empty parentheses `args` holds just the target, so a call has one entry more than
          // it has arguments.
          if (!Eat(")")) {
            do call->args.push_back(Ternary());
            while (error_.empty() && Eat(","));
            if (!Eat(")")) Fail("')' expected");
          }
          e = std::move(call);
        } else {
          auto member = Make(Expr::Kind::Member, name);
          member->args.push_back(std::move(e));
          e = std::move(member);
        }
      } else {
        break;
      }
    }
    return e;
  }
  // Gives an empty string when no name follows, and leaves it to the caller to report that. '$'
  // counts as a name character so that $variables can be used in expressions.
  std::string Identifier() {
    Skip();
    std::size_t start = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '$'))
      ++i_;
    return std::string(s_.substr(start, i_ - start));
  }
  // The tightest level: one operand. When none can be read it records the error and returns a
  // literal of type Error in its place, so its callers have a node to go on with.
  ExprPtr Primary() {
    Skip();
    if (i_ >= s_.size()) {
      Fail("an operand expected");
      return Make(Expr::Kind::Literal);
    }
    char c = s_[i_];
    if (c == '(') {
      ++i_;
      // Parentheses leave no node of their own: the shape of the tree already holds the grouping.
      ExprPtr e = Ternary();
      if (!Eat(")")) Fail("')' expected");
      return e;
    }
    if (c == '[') {
      ++i_;
      auto e = Make(Expr::Kind::Array);
      if (!Eat("]")) {
        do e->args.push_back(Ternary());
        while (error_.empty() && Eat(","));
        if (!Eat("]")) Fail("']' expected");
      }
      return e;
    }
    if (c == '\'' || c == '"') return StringLiteral(c);
    // A '/' where an operand is due can only open a regular expression; division is eaten by
    // Multiplicative, after an operand.
    if (c == '/') return RegexLiteral();
    // No sign is read here: a leading minus belongs to Unary, so -5 is a negation applied to the
    // literal 5.
    if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t start = i_;
      while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                                s_[i_] == 'E'))
        ++i_;
      auto e = Make(Expr::Kind::Literal);
      e->literal = Value::Number(std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr));
      return e;
    }
    std::string name = Identifier();
    if (name.empty()) {
      Fail(std::string("unexpected '") + c + "'");
      ++i_;
      return Make(Expr::Kind::Literal);
    }
    // Names other than these three stay a Name and are looked up at evaluation. A misspelt
    // variable therefore parses, and gives an Error when the rule runs.
    auto e = Make(Expr::Kind::Literal);
    if (name == "true" || name == "false")
      e->literal = Value::Bool(name == "true");
    else if (name == "null")
      e->literal = Value::Null();
    else
      return Make(Expr::Kind::Name, name);
    return e;
  }
  ExprPtr StringLiteral(char quote) {
    ++i_;
    std::string out;
    while (i_ < s_.size() && s_[i_] != quote) {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
        char n = s_[++i_];
        // Besides \n and \t, an escaped character stands for itself, which is how a text can hold
        // its own quote: 'it\'s' gives it's.
        out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
      } else {
        out += s_[i_];
      }
      ++i_;
    }
    if (i_ >= s_.size()) Fail("the text is not closed");
    ++i_;
    auto e = Make(Expr::Kind::Literal);
    e->literal = Value::String(std::move(out));
    return e;
  }
  ExprPtr RegexLiteral() {
    ++i_;
    std::string pattern;
    while (i_ < s_.size() && s_[i_] != '/') {
      // The backslash is kept and the character after it is taken with it, so an escaped '/' does
      // not end the pattern: /a\/b/ yields the pattern a\/b, which finds "a/b".
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) pattern += s_[i_++];
      pattern += s_[i_++];
    }
    if (i_ >= s_.size()) {
      Fail("the regular expression is not closed");
      return Make(Expr::Kind::Literal);
    }
    ++i_;
    auto flags = std::regex::ECMAScript;
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) {
      if (s_[i_] == 'i')
        flags |= std::regex::icase;
      else
        Fail("unknown regular expression flag");
      ++i_;
    }
    auto e = Make(Expr::Kind::Literal);
    try {
      e->literal.type = Value::Type::Regex;
      // Compiled once, while the rules are read: a bad pattern makes Parse fail instead of a later
      // request, and evaluations share the compiled form.
      e->literal.regex = std::make_shared<std::regex>(pattern, flags);
    } catch (const std::regex_error&) {
      Fail("the regular expression is not valid");
    }
    return e;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::string error_;
};

// --- the rule tree --------------------------------------------------------------------------------

struct RuleNode {
  // Null when the location has no such rule. A missing read or write grants nothing, while a
  // missing validate refuses nothing.
  ExprPtr read, write, validate;
  std::vector<std::string> indexOn;
  std::map<std::string, std::unique_ptr<RuleNode>> children;
  std::string wildcard;  // "$name" of the wildcard child, if there is one
  // The rules for the wildcard child; set together with `wildcard`, whose name ChildRules needs to
  // bind the key.
  std::unique_ptr<RuleNode> any;
};

// What one evaluation can see. It holds references and no copies, so the caller, trees, path and
// variables must outlive it.
struct Scope {
  const Caller& caller;
  int64_t now;
  const TreeView& before;
  // For a read this is the same tree as `before`.
  const TreeView& after;
  // The location of the rule being evaluated, which may lie above the path that was asked for.
  const Path& at;
  const std::map<std::string, std::string>& vars;
};

// Computes an expression's value by walking its tree. Errors are values, not exceptions, and they
// spread: an operator given an Error operand it has to evaluate returns an Error in turn.
class Evaluator {
 public:
  explicit Evaluator(const Scope& s) : s_(s) {}

  Value Eval(const Expr& e) {
    switch (e.kind) {
      case Expr::Kind::Literal:
        return e.literal;
      case Expr::Kind::Name:
        return Name(e.name);
      case Expr::Kind::Member:
        return Member(Eval(*e.args[0]), e.name);
      case Expr::Kind::Call:
        return Call(e);
      case Expr::Kind::Array: {
        Value v;
        v.type = Value::Type::Array;
        for (auto& a : e.args) v.items.push_back(Eval(*a));
        return v;
      }
      case Expr::Kind::Unary: {
        Value v = Eval(*e.args[0]);
        // There is no JavaScript truthiness: `!null` and `!0` are Errors, not true.
        if (e.name == "!") return v.is(Value::Type::Bool) ? Value::Bool(!v.boolean) : Value::Error();
        return v.is(Value::Type::Number) ? Value::Number(-v.number) : Value::Error();
      }
      case Expr::Kind::Ternary: {
        Value c = Eval(*e.args[0]);
        // Only the chosen branch is evaluated, so the other may be something that would be an
        // Error for this request.
        if (!c.is(Value::Type::Bool)) return Value::Error();
        return Eval(*e.args[c.boolean ? 1 : 2]);
      }
      case Expr::Kind::Binary:
        return Binary(e);
    }
    return Value::Error();
  }

 private:
  Value Name(const std::string& name) {
    if (name == "auth") {
      // Null when signed out, so `auth != null` works as a test. `auth.uid` is then an Error,
      // since null has no members, and a rule that compares it refuses.
      if (!s_.caller.signedIn) return Value::Null();
      return Value::Of(Variant::FromMap({{"uid", s_.caller.uid}, {"provider", "anonymous"}}));
    }
    if (name == "now") return Value::Number(double(s_.now));
    // `root` and `data` show the state before the write; `newData` alone shows what it would
    // leave.
    if (name == "root") return Value::Of(Snapshot{&s_.before, Path()});
    if (name == "data") return Value::Of(Snapshot{&s_.before, s_.at});
    if (name == "newData") return Value::Of(Snapshot{&s_.after, s_.at});
    // $variables bound by ChildRules on the way to this rule; the value is the actual key, as
    // text.
    auto it = s_.vars.find(name);
    if (it != s_.vars.end()) return Value::String(it->second);
    return Value::Error();
  }

  // A key missing from a map gives null, but a member of a snapshot is an Error: its contents are
  // reached with val() or child().
  Value Member(const Value& target, const std::string& name) {
    if (target.is(Value::Type::String) && name == "length") return Value::Number(double(Utf8Length(target.text)));
    if (target.is(Value::Type::Map)) {
      auto it = target.map->find(name);
      return it == target.map->end() ? Value::Null() : Value::Of(it->second);
    }
    return Value::Error();
  }

  // Counts characters, not bytes, by leaving out continuation bytes (10xxxxxx). "é" is C3 A9 in
  // UTF-8: C3 counts, A9 does not, so the length is 1.
  static std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++n;
    return n;
  }

  // Evaluates the target and all arguments, then picks the method by the target's type. An unknown
  // name, or arguments of the wrong number or type, mostly falls through to an Error.
  Value Call(const Expr& e) {
    Value target = Eval(*e.args[0]);
    std::vector<Value> args;
    for (std::size_t i = 1; i < e.args.size(); ++i) args.push_back(Eval(*e.args[i]));
    const std::string& f = e.name;
    // The i-th argument if there is one and it is a string, else null, so one test covers both the
    // count and the type.
    auto text = [&](std::size_t i) -> const std::string* {
      return i < args.size() && args[i].is(Value::Type::String) ? &args[i].text : nullptr;
    };
    if (target.is(Value::Type::Snapshot)) {
      const Snapshot& snap = target.snapshot;
      if (f == "child" && args.size() == 1) {
        const std::string* p = text(0);
        if (!p) return Value::Error();
        Path child = snap.path.Child(*p);
        return child.valid() ? Value::Of(Snapshot{snap.tree, child}) : Value::Error();
      }
      // The root has no parent, so asking for it is an Error and not the root again.
      if (f == "parent" && args.empty())
        return snap.path.isRoot() ? Value::Error() : Value::Of(Snapshot{snap.tree, snap.path.Parent()});
      // Looked up only after child and parent, which work on the path alone; a chain of child
      // calls then costs no lookups.
      NodePtr node = NodeAt(snap);
      if (f == "val" && args.empty()) return ValueOf(node);
      if (f == "exists" && args.empty()) return Value::Bool(node != nullptr);
      if (f == "isString" && args.empty()) return Value::Bool(node && node->type == Node::Type::String);
      if (f == "isNumber" && args.empty())
        return Value::Bool(node && (node->type == Node::Type::Int64 || node->type == Node::Type::Double));
      if (f == "isBoolean" && args.empty()) return Value::Bool(node && node->type == Node::Type::Bool);
      if (f == "hasChild" && args.size() == 1) {
        const std::string* p = text(0);
        // The argument is a path relative to the snapshot, parsed as such. A non-string or an
        // invalid path is an Error, which is different from false, a child that is not there.
        Path rel = p ? Path::Parse(*p) : Path();
        return p && rel.valid() ? Value::Bool(Node::Find(node, rel) != nullptr) : Value::Error();
      }
      // Without arguments, asks for at least one child. With a list, each named child must be
      // there, and others may be too: on {a: 1}, ['a', 'b'] gives false at 'b'.
      if (f == "hasChildren") {
        const bool map = node && node->type == Node::Type::Map;
        if (args.empty()) return Value::Bool(map && !node->children.empty());
        if (args.size() != 1 || !args[0].is(Value::Type::Array)) return Value::Error();
        for (auto& item : args[0].items) {
          if (!item.is(Value::Type::String)) return Value::Error();
          Path rel = Path::Parse(item.text);
          if (!rel.valid() || !Node::Find(node, rel)) return Value::Bool(false);
        }
        return Value::Bool(map);
      }
      return Value::Error();
    }
    if (target.is(Value::Type::String)) {
      const std::string& s = target.text;
      if (f == "contains" && text(0)) return Value::Bool(s.find(*text(0)) != std::string::npos);
      // rfind limited to position 0 tests the start alone and does not search the rest.
      if (f == "beginsWith" && text(0)) return Value::Bool(s.rfind(*text(0), 0) == 0);
      if (f == "endsWith" && text(0)) {
        const std::string& t = *text(0);
        return Value::Bool(s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0);
      }
      // Searches, so a match anywhere in the text is enough; a pattern that must cover the whole
      // text needs ^ and $.
      if (f == "matches" && args.size() == 1 && args[0].is(Value::Type::Regex))
        return Value::Bool(std::regex_search(s, *args[0].regex));
      if (f == "replace" && text(0) && text(1)) {
        const std::string& from = *text(0);
        // An empty text is found at every position without moving `pos`, so the loop below would
        // not end.
        if (from.empty()) return Value::String(s);
        std::string out;
        std::size_t pos = 0;
        // Replaces each occurrence from left to right and goes on after it, never looking into
        // inserted text. 'aaa'.replace('aa', 'b') finds a match at 0, continues at 2, finds no
        // more and gives 'ba'.
        for (std::size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size())
          out += s.substr(pos, hit - pos) + *text(1);
        return Value::String(out + s.substr(pos));
      }
      if ((f == "toLowerCase" || f == "toUpperCase") && args.empty()) {
        std::string out = s;
        for (auto& c : out) c = char(f == "toLowerCase" ? std::tolower(static_cast<unsigned char>(c))
                                                        : std::toupper(static_cast<unsigned char>(c)));
        return Value::String(out);
      }
    }
    return Value::Error();
  }

  // Gives -1, 0 or 1 for two numbers or two strings; anything else clears `ok`, and the result
  // then means nothing. Strings are ordered by their bytes, so '10' comes before '9'.
  static int Compare(const Value& a, const Value& b, bool& ok) {
    ok = true;
    if (a.is(Value::Type::Number) && b.is(Value::Type::Number)) return a.number < b.number ? -1 : a.number > b.number;
    if (a.is(Value::Type::String) && b.is(Value::Type::String)) return a.text.compare(b.text) < 0 ? -1 : a.text > b.text;
    ok = false;
    return 0;
  }

  // No value means the two cannot be compared. Binary turns that into an Error for == and !=
  // alike, so `!=` does not become true just because a side could not be worked out.
  static std::optional<bool> Equal(const Value& a, const Value& b) {
    if (a.is(Value::Type::Error) || b.is(Value::Type::Error)) return std::nullopt;
    // Null may be compared with any type but Error. A snapshot is not null even where nothing is
    // stored, so `data == null` is false there.
    if (a.is(Value::Type::Null) || b.is(Value::Type::Null)) return a.type == b.type;  // "auth != null"
    if (a.type != b.type) {
      const auto scalar = [](const Value& v) {
        return v.is(Value::Type::Null) || v.is(Value::Type::Bool) || v.is(Value::Type::Number) ||
               v.is(Value::Type::String);
      };
      // Scalars of different types are unequal, without conversion: `1 == '1'` is false.
      if (scalar(a) && scalar(b)) return false;
      return std::nullopt;
    }
    switch (a.type) {
      case Value::Type::Null:
        return true;
      case Value::Type::Bool:
        return a.boolean == b.boolean;
      case Value::Type::Number:
        return a.number == b.number;
      case Value::Type::String:
        return a.text == b.text;
      default:
        return std::nullopt;  // maps and snapshots do not compare
    }
  }

  Value Binary(const Expr& e) {
    const std::string& op = e.name;
    // These two come before the operands are evaluated, because the right side must be left alone
    // when the left decides. In `auth != null && auth.uid == $uid` that keeps a signed-out caller
    // from reaching `auth.uid`, which would be an Error.
    if (op == "&&" || op == "||") {
      Value l = Eval(*e.args[0]);
      // An Error on the left is final: even `|| true` after it does not rescue the rule.
      if (!l.is(Value::Type::Bool)) return Value::Error();
      if (op == "&&" ? !l.boolean : l.boolean) return l;
      Value r = Eval(*e.args[1]);
      return r.is(Value::Type::Bool) ? r : Value::Error();
    }
    Value l = Eval(*e.args[0]), r = Eval(*e.args[1]);
    if (op == "==" || op == "!=") {
      auto eq = Equal(l, r);
      if (!eq) return Value::Error();
      return Value::Bool(op == "==" ? *eq : !*eq);
    }
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
      bool ok = false;
      int c = Compare(l, r, ok);
      if (!ok) return Value::Error();
      return Value::Bool(op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0);
    }
    // Joins two strings. A string and a number do not mix: `'a' + 1` fails the number test below
    // and is an Error.
    if (op == "+" && l.is(Value::Type::String) && r.is(Value::Type::String)) return Value::String(l.text + r.text);
    if (!l.is(Value::Type::Number) || !r.is(Value::Type::Number)) return Value::Error();
    if (op == "+") return Value::Number(l.number + r.number);
    if (op == "-") return Value::Number(l.number - r.number);
    if (op == "*") return Value::Number(l.number * r.number);
    if (op == "/") return r.number == 0 ? Value::Error() : Value::Number(l.number / r.number);
    // fmod keeps the sign of the left operand, as JavaScript does: -7 % 3 is -1.
    if (op == "%") return r.number == 0 ? Value::Error() : Value::Number(std::fmod(l.number, r.number));
    return Value::Error();
  }

  const Scope& s_;
};

// The one place where a value becomes a decision. No rule, an Error, or a result that is not a
// boolean, such as 1 or 'true', counts as not holding.
bool Holds(const ExprPtr& rule, const Scope& scope) {
  if (!rule) return false;
  Value v = Evaluator(scope).Eval(*rule);
  return v.is(Value::Type::Bool) && v.boolean;
}

// "true", "false" or an expression's text.
ExprPtr ReadRule(const nlohmann::json& j, const std::string& where, std::string& error) {
  // A JSON boolean is turned into text first, so both forms go through the same parser.
  std::string text;
  if (j.is_boolean())
    text = j.get<bool>() ? "true" : "false";
  else if (j.is_string())
    text = j.get<std::string>();
  else {
    error = where + ": a rule is true, false or an expression's text";
    return nullptr;
  }
  std::string why;
  ExprPtr e = Parser(text).ParseAll(why);
  if (!e) error = where + ": " + why;
  return e;
}

// Reads one location's rules and, by recursion, those of its children. `error` is shared by the
// whole walk: once it is set, the loops stop at every level and each returns null, so no partly
// read tree gets out.
std::unique_ptr<RuleNode> ReadNode(const nlohmann::json& j, const std::string& where, int depth, std::string& error) {
  if (!j.is_object()) {
    error = where + ": rules for a location are an object";
    return nullptr;
  }
  // Rules below the depth the data can have would never be reached, and the limit also bounds this
  // recursion.
  if (depth > int(kMaxDepth)) {
    error = where + ": rules are nested deeper than the data can be";
    return nullptr;
  }
  auto node = std::make_unique<RuleNode>();
  for (auto it = j.begin(); it != j.end() && error.empty(); ++it) {
    const std::string& key = it.key();
    const std::string at = where + "/" + key;
    if (key == ".read") {
      node->read = ReadRule(it.value(), at, error);
    } else if (key == ".write") {
      node->write = ReadRule(it.value(), at, error);
    } else if (key == ".validate") {
      node->validate = ReadRule(it.value(), at, error);
    } else if (key == ".indexOn") {
      if (it.value().is_string()) {
        node->indexOn.push_back(it.value().get<std::string>());
      } else if (it.value().is_array()) {
        for (auto& x : it.value()) {
          if (!x.is_string()) error = at + ": index entries are texts";
          if (x.is_string()) node->indexOn.push_back(x.get<std::string>());
        }
      } else {
        error = at + ": .indexOn is a text or a list of texts";
      }
    } else if (!key.empty() && key[0] == '$') {
      // A RuleNode has room for one wildcard, and a second would leave no way to tell which one a
      // key belongs to.
      if (!node->wildcard.empty()) {
        error = at + ": a location has at most one $variable child";
        break;
      }
      if (!IsValidKey(key.substr(1))) {
        error = at + ": not a valid variable name";
        break;
      }
      node->wildcard = key;
      node->any = ReadNode(it.value(), at, depth + 1, error);
    } else if (!key.empty() && key[0] == '.') {
      // Refused instead of ignored, so that a misspelt ".wrte" shows up when the rules are loaded.
      error = at + ": unknown rule";
    } else if (!IsValidKey(key)) {
      error = at + ": not a valid key";
    } else {
      node->children[key] = ReadNode(it.value(), at, depth + 1, error);
    }
  }
  if (!error.empty()) return nullptr;
  return node;
}

// The rules for child `key` of `node`: a named child first, else the $variable (bound in `vars`).
const RuleNode* ChildRules(const RuleNode* node, const std::string& key, std::map<std::string, std::string>& vars) {
  // Accepts a null node, so ValidBelow and the path walks can pass on what they have.
  if (!node) return nullptr;
  auto it = node->children.find(key);
  // A named child hides the wildcard completely: rules it lacks are not looked for under the
  // $variable.
  if (it != node->children.end()) return it->second.get();
  if (node->any) {
    // A deeper wildcard with the same name takes over the binding for the rules below it.
    vars[node->wildcard] = key;
    return node->any.get();
  }
  return nullptr;
}

}  // namespace

// Find gives a pointer to the stored NodePtr, null when the path leads nowhere; both cases come
// out as a NodePtr here.
NodePtr TreeOf::At(const Path& path) const {
  const NodePtr* found = Node::Find(root_, path);
  return found ? *found : nullptr;
}

// Answers from `now_`, the current tree, corrected with `old_`, the written paths and their former
// values. A path is inside a written one, above one, or apart from them all, and in the last case
// the current node is the answer.
NodePtr TreeBefore::At(const Path& path) const {
  // Inside a written value: that value as it was (the outermost one holds what was below).
  const std::pair<Path, NodePtr>* outer = nullptr;
  bool above = false;
  for (auto& w : old_) {
    // The shortest path that contains this one wins. With a and a/b both written, a/b/c is looked
    // up in the old value of a.
    if (w.first.Contains(path) && (!outer || outer->first.size() > w.first.size())) outer = &w;
    // Notes whether a written path lies strictly below, so that the copying further down is
    // skipped when it is not needed.
    if (path.Contains(w.first) && !(path == w.first)) above = true;
  }
  if (outer) {
    // The last argument skips the segments the written path already covers: for a/b/c under a
    // written a, the search in the old value is for b/c.
    const NodePtr* found = Node::Find(outer->second, path, outer->first.size());
    return found ? *found : nullptr;
  }
  const NodePtr* found = Node::Find(now_, path);
  NodePtr node = found ? *found : nullptr;
  if (!above) return node;
  // Above written paths: this node with their old values put back (a copy; the tree is untouched).
  for (auto it = old_.rbegin(); it != old_.rend(); ++it) {
    // From the last entry to the first, so where written paths overlap the first entry is put back
    // last and prevails.
    if (!path.Contains(it->first)) continue;
    Path rel;
    // The written path as seen from this node: for a/b/c seen from a, it is b/c.
    for (std::size_t i = path.size(); i < it->first.size(); ++i) rel = rel.ChildKey(it->first.segments()[i]);
    WriteAt(node, rel, it->second, 0);
  }
  return node;
}

struct Rules::Impl {
  // Not null after a successful Parse; the walks below use it without a check.
  std::unique_ptr<RuleNode> top;

  // .validate of everything below `at` that the new value holds.
  bool ValidBelow(const RuleNode* rules, const NodePtr& value, Path& at, std::map<std::string, std::string>& vars,
                  const Caller& caller, int64_t now, const TreeView& before, const TreeView& after) const {
    // A scalar or an absent value has nothing below it to check. Since the walk follows the data
    // and not the rules, a .validate on a missing child is not evaluated: a parent that needs the
    // child has to demand it, with hasChildren for example.
    if (!rules || !value || value->type != Node::Type::Map) return true;
    for (auto& [key, child] : value->children) {
      // A copy for each child, so a $variable bound for one does not reach its siblings.
      auto bound = vars;
      const RuleNode* r = ChildRules(rules, key, bound);
      // A child without rules is accepted as it is, together with everything below it.
      if (!r) continue;
      Path childPath = at.ChildKey(key);
      Scope scope{caller, now, before, after, childPath, bound};
      if (r->validate && !Holds(r->validate, scope)) {
        at = childPath;  // where it failed
        return false;
      }
      if (!ValidBelow(r, child, childPath, bound, caller, now, before, after)) {
        // The recursive call has moved `childPath` to the place that failed; handing it on lets
        // CheckWrite name the exact location.
        at = childPath;
        return false;
      }
    }
    return true;
  }
};

Rules::Rules(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Rules::~Rules() = default;

// Gives the rules, or null with the reason in `error` if the caller passed one. Nesting is
// measured on the text before the JSON is parsed, and ReadNode then sets its own, tighter limit.
std::unique_ptr<Rules> Rules::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Rules> {
    if (error) *error = why;
    return nullptr;
  };
  if (rest::JsonDepth(text) > 2 * kMaxDepth) return fail("the rules are nested too deeply");
  auto j = nlohmann::json::parse(text, nullptr, false, /*ignore_comments=*/true);
  // With exceptions off, a syntax error shows up as a discarded value.
  if (j.is_discarded()) return fail("the rules are not JSON");
  if (!j.is_object() || !j.contains("rules") || j.size() != 1) return fail("a rules file is {\"rules\": {...}}");
  std::string why;
  auto impl = std::make_unique<Impl>();
  impl->top = ReadNode(j["rules"], "rules", 0, why);
  if (!impl->top) return fail(why);
  return std::unique_ptr<Rules>(new Rules(std::move(impl)));
}

// Walks from the root to `path` and stops at the first .read that holds. A grant therefore covers
// everything below it, and a deeper rule cannot take it back. Rules below `path` are not
// consulted: if only /a/b is readable, reading /a is refused.
bool Rules::CanRead(const TreeView& root, const Path& path, const Caller& caller, int64_t now) const {
  std::map<std::string, std::string> vars;
  const RuleNode* node = impl_->top.get();
  Path at;
  // One round more than there are segments: round 0 is the root, and the last is the path itself.
  for (std::size_t i = 0;; ++i) {
    Scope scope{caller, now, root, root, at, vars};
    if (node->read && Holds(node->read, scope)) return true;
    if (i == path.size()) return false;
    node = ChildRules(node, path.segments()[i], vars);
    if (!node) return false;
    at = at.ChildKey(path.segments()[i]);
  }
}

// An empty string means the write is allowed; otherwise it is the reason for refusal. Every path
// must pass on its own, but all are judged against the same two trees, so a rule for one path can
// see what the others write.
std::string Rules::CheckWrite(const TreeView& before, const TreeView& after, const std::vector<Path>& paths,
                              const Caller& caller, int64_t now) const {
  for (const Path& path : paths) {
    std::map<std::string, std::string> vars;
    const RuleNode* node = impl_->top.get();
    const RuleNode* target = nullptr;  // the rules at the written path, if any
    Path at;
    bool granted = false;
    for (std::size_t i = 0;; ++i) {
      Scope scope{caller, now, before, after, at, vars};
      // A grant is kept for the rest of the way down, as with reads, but the walk goes on, because
      // deeper .validate rules still have to hold.
      if (!granted && node->write && Holds(node->write, scope)) granted = true;
      // Validation holds on the way down wherever the new data has a value.
      if (node->validate && after.At(at) && !Holds(node->validate, scope))
        return "invalid data at /" + at.ToString();
      if (i == path.size()) {
        // Set only when rules exist all the way to the written path; without it there is nothing
        // to validate below.
        target = node;
        break;
      }
      node = ChildRules(node, path.segments()[i], vars);
      at = at.ChildKey(path.segments()[i]);
      // No rules from here on: a grant from above still stands, and the data below is not
      // validated.
      if (!node) break;
    }
    // Tested after the walk, so data that fails a .validate on the way is reported first, even
    // when the write was not granted either.
    if (!granted) return "no write allowed at /" + path.ToString();
    if (target) {
      NodePtr value = after.At(path);
      Path where = path;
      // A deletion leaves no value here and skips this, so .validate cannot block removing data at
      // the written path itself, unless a location above still has a value and its rule objects.
      if (value && !impl_->ValidBelow(target, value, where, vars, caller, now, before, after))
        return "invalid data at /" + where.ToString();
    }
  }
  return {};
}

// Follows the query's path with the same named-then-wildcard choice as the access checks, but
// evaluates no rule. Only the .indexOn at that exact location counts; one further up is not
// inherited.
bool Rules::Indexed(const QueryParams& query) const {
  std::map<std::string, std::string> vars;
  const RuleNode* node = impl_->top.get();
  for (auto& s : query.path.segments()) {
    node = ChildRules(node, s, vars);
    if (!node) return false;
  }
  // Ordering by value is listed as ".value"; otherwise the entry must equal the text of the child
  // path exactly.
  const std::string wanted = query.order == QueryParams::Order::Value ? ".value" : query.childPath.ToString();
  for (auto& i : node->indexOn)
    if (i == wanted) return true;
  return false;
}

}  // namespace cloud::server
