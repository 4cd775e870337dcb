// The evalnum program, run as a separate process: every line it writes to
// standard output and standard error, and its exit status, compared
// exactly.  EVALNUM_PATH is the built program (set by the build).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Outcome {
  std::string out, err;
  int status;  // exit status, or 128 + signal number when killed
};

// Runs evalnum with the given arguments and argv[0] (the name the usage line
// shows); stdout_path, when given, replaces the pipe on standard output.
Outcome run(const std::vector<std::string> &args, const char *stdout_path = nullptr,
            const char *argv0 = "evalnum") {
  int out_pipe[2], err_pipe[2];
  EXPECT_EQ(pipe(out_pipe), 0);
  EXPECT_EQ(pipe(err_pipe), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (stdout_path != nullptr)
    posix_spawn_file_actions_addopen(&fa, 1, stdout_path, O_WRONLY, 0);
  else
    posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&fa, out_pipe[0]);
  posix_spawn_file_actions_addclose(&fa, err_pipe[0]);

  // In a cross build the program runs under the emulator that ZRV_EMULATOR
  // names, an absolute path and its options (qemu-user: "-0 NAME" sets the
  // program's argv[0]).
  std::vector<std::string> words;
  const char *emulator = std::getenv("ZRV_EMULATOR");
  bool emulated = emulator != nullptr && *emulator != '\0';
  if (emulated) {
    std::istringstream split(emulator);
    for (std::string w; split >> w;) words.push_back(w);
    words.insert(words.end(), {"-0", argv0, EVALNUM_PATH});
  } else {
    words.push_back(argv0);
  }
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid;
  int rc = posix_spawn(&pid, emulated ? argv[0] : EVALNUM_PATH, &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out_pipe[1]);
  close(err_pipe[1]);
  Outcome r{"", "", -1};
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << EVALNUM_PATH;
    close(out_pipe[0]);
    close(err_pipe[0]);
    return r;
  }

  // Drain both pipes together so a large output cannot block the child.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string *sink[2] = {&r.out, &r.err};
  int open_fds = 2;
  char buf[65536];
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sink[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

struct Expect {
  std::vector<std::string> args;
  std::string out, err;
  int status;
};

void check(const std::vector<Expect> &cases) {
  for (const Expect &e : cases) {
    std::string cmd = "evalnum";
    for (const std::string &a : e.args) cmd += " '" + a + "'";
    Outcome r = run(e.args);
    EXPECT_EQ(r.out, e.out) << cmd;
    EXPECT_EQ(r.err, e.err) << cmd;
    EXPECT_EQ(r.status, e.status) << cmd;
  }
}

const std::string usage = "Usage: evalnum [-z] [-q] [-f] [-p prec] [-b base] expression...\n";

TEST(Evalnum, UsageWhenNothingIsEvaluated) {
  check({
      {{}, usage, "", 1},
      {{"-z"}, usage, "", 1},
      {{"-b", "16"}, usage, "", 1},
      {{"-q", "-f", "-p128"}, usage, "", 1},
      {{"-"}, usage, "", 1},
      {{"--"}, usage, "", 1},
  });
  // The usage line names the program as it was invoked.
  Outcome r = run({"-q"}, nullptr, "/opt/tools/calc");
  EXPECT_EQ(r.out, "Usage: /opt/tools/calc [-z] [-q] [-f] [-p prec] [-b base] expression...\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);
}

TEST(Evalnum, ResultsAndInvalidLines) {
  check({
      {{"1+2"}, "\"1+2\" base 0: result 3\n", "", 0},
      {{"gcd(a,b)*3"}, "\"gcd(a,b)*3\" base 0: result 33\n", "", 0},
      {{"1+", "2"}, "\"1+\" base 0: invalid (return code 3)\n\"2\" base 0: result 2\n", "", 0},
      {{"c"}, "\"c\" base 0: invalid (return code 1)\n", "", 0},
      {{"1 << -1"}, "\"1 << -1\" base 0: invalid (return code 4)\n", "", 0},
      {{"", "  "}, "\"\" base 0: invalid (return code 3)\n\"  \" base 0: invalid (return code 3)\n", "", 0},
      {{" -5", "(-5)*-b"}, "\" -5\" base 0: result -5\n\"(-5)*-b\" base 0: result 495\n", "", 0},
      {{"-7/2", "x"}, "", "Unrecognised option -7\n", 1},
      {{"--", "-7/2", "-7%2", "-x"},
       "\"-7/2\" base 0: result -3\n\"-7%2\" base 0: result -1\n\"-x\" base 0: invalid (return code 1)\n", "", 0},
      {{"-5"}, "", "Unrecognised option -5\n", 1},
      {{"--", "-5"}, "\"-5\" base 0: result -5\n", "", 0},
      {{"-", "3"}, "\"3\" base 0: result 3\n", "", 0},
      // Base 0: the literal's prefix decides how it reads, and results print
      // in decimal.
      {{"0x10", "0b11", "017", "0"},
       "\"0x10\" base 0: result 16\n\"0b11\" base 0: result 3\n\"017\" base 0: result 15\n\"0\" base 0: result 0\n",
       "", 0},
  });
}

TEST(Evalnum, BasesAndCombinedLetters) {
  check({
      {{"-b", "16", "ff"}, "\"ff\" base 16: result ff\n", "", 0},
      {{"-b16", "ff", "$a*$b"}, "\"ff\" base 16: result ff\n\"$a*$b\" base 16: result 1545\n", "", 0},
      {{"-zb16", "ff"}, "\"ff\" base 16: result ff\n", "", 0},
      {{"-zb", "2", "101*11"}, "\"101*11\" base 2: result 1111\n", "", 0},
      {{"-b", " +16", "ff"}, "\"ff\" base 16: result ff\n", "", 0},
      {{"-b16", "ff", "-b", "0", "ff", "255"},
       "\"ff\" base 16: result ff\n\"ff\" base 0: invalid (return code 3)\n\"255\" base 0: result 255\n", "", 0},
      {{"-b", "0x10", "ff"}, "\"ff\" base 0: invalid (return code 3)\n", "", 0},  // the value reads as 0
      {{"-b", "-16", "a+a+a", "1"}, "\"a+a+a\" base -16: result A5\n\"1\" base -16: invalid (return code 3)\n", "",
       0},
      {{"-b", "36", "zz"}, "\"zz\" base 36: result zz\n", "", 0},
      {{"-b", "1", "0"}, "\"0\" base 1: result 0\n", "", 0},
      {{"-b", "10", "0x100"}, "\"0x100\" base 10: invalid (return code 3)\n", "", 0},
      {{"-qz", "7"}, "\"7\" base 0: result 7\n", "", 0},
      {{"-p", "128", "1/3"}, "\"1/3\" base 0: result 0\n", "", 0},
      {{"-z-", "-5"}, "\"-5\" base 0: result -5\n", "", 0},
      // The value of -b and -p is the whole rest of the argument: letters
      // after the digits are not options, and a rest without digits reads as
      // 0 without taking the next argument.
      {{"-b16q", "7/2"}, "\"7/2\" base 16: result 3\n", "", 0},
      {{"-bz", "ff"}, "\"ff\" base 0: invalid (return code 3)\n", "", 0},
      {{"-bp", "5"}, "\"5\" base 0: result 5\n", "", 0},
      {{"-p8b", "1"}, "\"1\" base 0: result 1\n", "", 0},
  });
}

TEST(Evalnum, OptionErrors) {
  check({
      {{"-b"}, "", "Need argument for -b\n", 1},
      {{"-p"}, "", "Need argument for -p\n", 1},
      {{"-zfp"}, "", "Need argument for -p\n", 1},
      {{"-x"}, "", "Unrecognised option -x\n", 1},
      {{"--x"}, "", "Unrecognised option --x\n", 1},
      {{"-zx"}, "", "Unrecognised option -x\n", 1},
      {{"-z-x"}, "", "Unrecognised option --x\n", 1},
      // Expressions already evaluated have been printed; later ones are not.
      {{"7", "-y", "8"}, "\"7\" base 0: result 7\n", "Unrecognised option -y\n", 1},
      {{"7", "-b"}, "\"7\" base 0: result 7\n", "Need argument for -b\n", 1},
      // The output routine cannot print in these bases.
      {{"-b", "100", "1"}, "", "Unsupported base 100\n", 1},
      {{"-b", "-37", "1"}, "", "Unsupported base -37\n", 1},
      {{"-b", "99999999999999999999", "1"}, "", "Unsupported base 2147483647\n", 1},
  });
}

TEST(Evalnum, Rationals) {
  check({
      {{"-q", "1/3+1/6"}, "\"1/3+1/6\" base 0: result 1/2\n", "", 0},
      {{"-q", "a/b", "b/a", "a/b*b"}, "\"a/b\" base 0: result 5/9\n\"b/a\" base 0: result 9/5\n\"a/b*b\" base 0: result 55\n",
       "", 0},
      {{"-q", "(1/2 + 1/3 + 1/4 + 1/5 + 1/6)*20", "num(5/9)", "den(5/9)"},
       "\"(1/2 + 1/3 + 1/4 + 1/5 + 1/6)*20\" base 0: result 29\n\"num(5/9)\" base 0: result 5\n"
       "\"den(5/9)\" base 0: result 9\n",
       "", 0},
      {{"-q", "--", "-6/4", "6/-4", "0/-7"},
       "\"-6/4\" base 0: result -3/2\n\"6/-4\" base 0: result -3/2\n\"0/-7\" base 0: result 0\n", "", 0},
      {{"-q", "3/4 >> 3", "1 << 1/2", "1.2", "c", "1 % 2"},
       "\"3/4 >> 3\" base 0: result 3/32\n\"1 << 1/2\" base 0: invalid (return code 4)\n"
       "\"1.2\" base 0: invalid (return code 3)\n\"c\" base 0: invalid (return code 1)\n"
       "\"1 % 2\" base 0: invalid (return code 3)\n",
       "", 0},
      // The output base is the base setting: lower-case digits, upper case
      // for a negative base.
      {{"-qb16", "ff/100", "-b", "-16", "a*a*a/$b"},
       "\"ff/100\" base 16: result ff/100\n\"a*a*a/$b\" base -16: result 3B15/9\n", "", 0},
      {{"-qb", "2", "1/11 + 1/110"}, "\"1/11 + 1/110\" base 2: result 1/10\n", "", 0},
      {{"-q", "-b36", "z/10 + 1/10"}, "\"z/10 + 1/10\" base 36: result 1\n", "", 0},
      // Types switch between expressions: the same text as integer and rational.
      {{"7/2", "-q", "7/2", "-z", "7/2", "-zq", "7/2"},
       "\"7/2\" base 0: result 3\n\"7/2\" base 0: result 7/2\n\"7/2\" base 0: result 3\n"
       "\"7/2\" base 0: result 7/2\n",
       "", 0},
      {{"-q", "(1 << 200)/(3 << 100)"}, "\"(1 << 200)/(3 << 100)\" base 0: result 1267650600228229401496703205376/3\n",
       "", 0},
  });
}

// Floats print as 0.DIGITS and an exponent ("e" up to base 10 and in the
// negative bases, "@" above), with as many digits as the precision
// warrants: 40 decimal digits for 128 bits, 21 for the initial 64.
TEST(Evalnum, Floats) {
  const std::string third40 = "0." + std::string(40, '3') + "e0";
  const std::string third21 = "0." + std::string(21, '3') + "e0";
  check({
      {{"-f", "-p", "128", "1/3"}, "\"1/3\" base 0: result " + third40 + "\n", "", 0},
      {{"-fp128", "1/3", "-p", "64", "1/3", "-p0", "1/3"},
       "\"1/3\" base 0: result " + third40 + "\n\"1/3\" base 0: result " + third21 + "\n\"1/3\" base 0: result " +
           third21 + "\n",
       "", 0},
      {{"-f", "1/3"}, "\"1/3\" base 0: result " + third21 + "\n", "", 0},
      {{"-f", "1.5e10", "0", "--", "-2.5", "1000@-1", "a*b"},
       "\"1.5e10\" base 0: result 0.15e11\n\"0\" base 0: result 0.e0\n\"-2.5\" base 0: result -0.25e1\n"
       "\"1000@-1\" base 0: result 0.1e3\n\"a*b\" base 0: result 0.5445e4\n",
       "", 0},
      {{"-f", "1 >> 10", "ceil(-1.5)", "3 >= 3.5"},
       "\"1 >> 10\" base 0: result 0.9765625e-3\n\"ceil(-1.5)\" base 0: result -0.1e1\n"
       "\"3 >= 3.5\" base 0: result 0.e0\n",
       "", 0},
      // The output base is the base setting: "@" above base 10, upper-case
      // digits and a decimal exponent for a negative base.
      {{"-fb16", "ff.8", "-b", "-16", "ff.8", "-b2", "0.11"},
       "\"ff.8\" base 16: result 0.ff8@2\n\"ff.8\" base -16: result 0.FF8e2\n\"0.11\" base 2: result 0.11e0\n", "", 0},
      {{"-f", "c", "1+", "1 << 0.5", "1.2.3"},
       "\"c\" base 0: invalid (return code 1)\n\"1+\" base 0: invalid (return code 3)\n"
       "\"1 << 0.5\" base 0: invalid (return code 4)\n\"1.2.3\" base 0: invalid (return code 3)\n",
       "", 0},
      // Types switch between expressions.
      {{"7/2", "-f", "7/2", "-q", "7/2", "-zf", "7/2"},
       "\"7/2\" base 0: result 3\n\"7/2\" base 0: result 0.35e1\n\"7/2\" base 0: result 7/2\n"
       "\"7/2\" base 0: result 0.35e1\n",
       "", 0},
  });
}

// A negative precision would be widened to about 2^64 bits: an option error
// like an unusable base, before any later argument is looked at.
TEST(Evalnum, UnusablePrecision) {
  check({
      {{"-f", "-p", "-1", "1"}, "", "Unsupported precision -1\n", 1},
      {{"-f", "2", "-p-64", "3"}, "\"2\" base 0: result 0.2e1\n", "Unsupported precision -64\n", 1},
      {{"-p", "-99999999999999999999", "1"}, "", "Unsupported precision -2147483648\n", 1},
  });
}

TEST(Evalnum, ArithmeticErrorNamesTheExpression) {
  check({
      {{"5", "1/0", "7"}, "\"5\" base 0: result 5\n", "evalnum: division by zero in \"1/0\"\n", 2},
      {{"a % (b - 99)"}, "", "evalnum: division by zero in \"a % (b - 99)\"\n", 2},
      {{"-b16", "ff", "--", "-1/0"}, "\"ff\" base 16: result ff\n", "evalnum: division by zero in \"-1/0\"\n", 2},
      // Rationals: a zero divisor, literal or computed.
      {{"-q", "1/0"}, "", "evalnum: division by zero in \"1/0\"\n", 2},
      {{"-q", "1/3", "1/(1-1)", "5"}, "\"1/3\" base 0: result 1/3\n", "evalnum: division by zero in \"1/(1-1)\"\n", 2},
      {{"-q", "a/(b/3 - 33)"}, "", "evalnum: division by zero in \"a/(b/3 - 33)\"\n", 2},
      {{"-q", "(1/2)/(0 >> 9)"}, "", "evalnum: division by zero in \"(1/2)/(0 >> 9)\"\n", 2},
      // Floats: a zero divisor.
      {{"-f", "1.5", "2/(a-55)"}, "\"1.5\" base 0: result 0.15e1\n", "evalnum: division by zero in \"2/(a-55)\"\n", 2},
  });
}

TEST(Evalnum, ResultTooLargeNamesTheExpression) {
  // Shifts whose result would need more limbs than a record can hold: the
  // library's overflow line, then the program's own, status 2 (no core).
  const char *overflow = "zrv: overflow in mpz type\n";
  check({
      {{"7", "1 << 18446744073709551615", "8"}, "\"7\" base 0: result 7\n",
       std::string(overflow) + "evalnum: evaluation aborted in \"1 << 18446744073709551615\"\n", 2},
      {{"--", "-1 << (1 << 37)"}, "", std::string(overflow) + "evalnum: evaluation aborted in \"-1 << (1 << 37)\"\n", 2},
      {{"-q", "1/2", "1 >> 18446744073709551615"}, "\"1/2\" base 0: result 1/2\n",
       std::string(overflow) + "evalnum: evaluation aborted in \"1 >> 18446744073709551615\"\n", 2},
  });
  // Floats: an exponent beyond its 64-bit range (each shift adds about 2^58
  // limbs) is the float layer's overflow report, never a wrapped value.
  std::string shifts = "1";
  for (int i = 0; i < 40; ++i) shifts += " << 18446744073709551615";
  check({
      {{"-f", shifts}, "", "zrv: overflow in mpf exponent\nevalnum: evaluation aborted in \"" + shifts + "\"\n", 2},
  });
}

TEST(Evalnum, PowersRootsAndNumberTheory) {
  check({
      {{"2**100", " -2**2", "2**3**2"},
       "\"2**100\" base 0: result 1267650600228229401496703205376\n\" -2**2\" base 0: result -4\n"
       "\"2**3**2\" base 0: result 512\n",
       "", 0},
      {{"fac(25)", "bin(100,50)", "fib(94)", "lucnum(10)"},
       "\"fac(25)\" base 0: result 15511210043330985984000000\n"
       "\"bin(100,50)\" base 0: result 100891344545564193334812497256\n"
       "\"fib(94)\" base 0: result 19740274219868223167\n\"lucnum(10)\" base 0: result 123\n",
       "", 0},
      {{"powm(2,2**100,2**61-1)", "root(81,4)", "sqrt(a*b)", "jacobi(1001,9907)"},
       "\"powm(2,2**100,2**61-1)\" base 0: result 8192\n\"root(81,4)\" base 0: result 3\n"
       "\"sqrt(a*b)\" base 0: result 73\n\"jacobi(1001,9907)\" base 0: result -1\n",
       "", 0},
      {{"nextprime(2**64)", "probab_prime_p(2**89-1)", "probab_prime_p(b)"},
       "\"nextprime(2**64)\" base 0: result 18446744073709551629\n\"probab_prime_p(2**89-1)\" base 0: result 1\n"
       "\"probab_prime_p(b)\" base 0: result 0\n",
       "", 0},
      {{"perfect_power_p(3**40)", "perfect_power_p(3**40+1)", "perfect_square_p(a*a)"},
       "\"perfect_power_p(3**40)\" base 0: result 1\n\"perfect_power_p(3**40+1)\" base 0: result 0\n"
       "\"perfect_square_p(a*a)\" base 0: result 1\n",
       "", 0},
      // In base 16 the literals are hexadecimal: 2**28 is 2 to the 40th, and
      // a is the digit ten.
      {{"-b16", "2**28", "fac(a)", "fac($a)"},
       "\"2**28\" base 16: result 10000000000\n\"fac(a)\" base 16: result 375f00\n"
       "\"fac($a)\" base 16: result 72f97c62c1249eac15d7e3d3f543b60c784d1ca26d6875d24000000000000\n",
       "", 0},
      {{"-f", "sqrt(6.25)", "1.5**3", "(-2)**2", "2**0.5"},
       "\"sqrt(6.25)\" base 0: result 0.25e1\n\"1.5**3\" base 0: result 0.3375e1\n"
       "\"(-2)**2\" base 0: result 0.4e1\n\"2**0.5\" base 0: invalid (return code 4)\n",
       "", 0},
      {{"-f", "sqrt(-a)"}, "", "evalnum: root of a negative number in \"sqrt(-a)\"\n", 2},
      {{"-q", "(2/3)**3", "(-a/b)**3"}, "\"(2/3)**3\" base 0: result 8/27\n\"(-a/b)**3\" base 0: result -125/729\n", "",
       0},
  });
}

// Arguments that must be unsigned longs give result code 4 before any
// arithmetic; arithmetic errors and results too large to hold end the
// program with one line naming the expression (after the library's own
// line where it prints one) and status 2.
TEST(Evalnum, HugeAndInvalidArguments) {
  const std::string overflow = "zrv: overflow in mpz type\n";
  check({
      {{"fac(2**1000)", "2**(2**64)", "fib(-1)", "lucnum(-1)", "bin(5,-1)", "root(8,2**64)", "2**-1"},
       "\"fac(2**1000)\" base 0: invalid (return code 4)\n\"2**(2**64)\" base 0: invalid (return code 4)\n"
       "\"fib(-1)\" base 0: invalid (return code 4)\n\"lucnum(-1)\" base 0: invalid (return code 4)\n"
       "\"bin(5,-1)\" base 0: invalid (return code 4)\n\"root(8,2**64)\" base 0: invalid (return code 4)\n"
       "\"2**-1\" base 0: invalid (return code 4)\n",
       "", 0},
      {{"-q", "2**(1/2)", "fac(3)"},
       "\"2**(1/2)\" base 0: invalid (return code 4)\n\"fac(3)\" base 0: invalid (return code 3)\n", "", 0},
      {{"sqrt(1,2)", "powm(1,2)", "fac()"},
       "\"sqrt(1,2)\" base 0: invalid (return code 3)\n\"powm(1,2)\" base 0: invalid (return code 3)\n"
       "\"fac()\" base 0: invalid (return code 3)\n",
       "", 0},
      {{"7", "root(-8, 2)", "8"}, "\"7\" base 0: result 7\n", "evalnum: root of a negative number in \"root(-8, 2)\"\n", 2},
      {{"sqrt(-a)"}, "", "evalnum: root of a negative number in \"sqrt(-a)\"\n", 2},
      {{"powm(2,3,0)"}, "", "evalnum: division by zero in \"powm(2,3,0)\"\n", 2},
      {{"powm(2,-1,4)"}, "", "evalnum: division by zero in \"powm(2,-1,4)\"\n", 2},
      {{"root(8,0)"}, "", "evalnum: division by zero in \"root(8,0)\"\n", 2},
      {{"2**(2**63)"}, "", overflow + "evalnum: evaluation aborted in \"2**(2**63)\"\n", 2},
      {{"3**18446744073709551615"}, "", overflow + "evalnum: evaluation aborted in \"3**18446744073709551615\"\n", 2},
      {{"-q", "(1/3)**(2**62)"}, "", overflow + "evalnum: evaluation aborted in \"(1/3)**(2**62)\"\n", 2},
      // Reported before any working space of that size is taken.
      {{"fac(2**40)"}, "", overflow + "evalnum: evaluation aborted in \"fac(2**40)\"\n", 2},
      {{"bin(2**100, 2**40)"}, "", overflow + "evalnum: evaluation aborted in \"bin(2**100, 2**40)\"\n", 2},
      {{"fib(2**62)"}, "", overflow + "evalnum: evaluation aborted in \"fib(2**62)\"\n", 2},
  });
}

TEST(Evalnum, LargeValuesAndLongTexts) {
  // 2^4000 in decimal has 1205 digits; a text of 20000 nested parentheses.
  std::string nested = std::string(20000, '(') + "b" + std::string(20000, ')');
  Outcome r = run({"1 << 4000", nested, "-b16", "(1 << fa0) - 1"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string want_hex = "\"(1 << fa0) - 1\" base 16: result " + std::string(1000, 'f') + "\n";
  std::string want_nested = "\"" + nested + "\" base 0: result 99\n";
  ASSERT_GT(r.out.size(), want_hex.size() + want_nested.size());
  EXPECT_EQ(r.out.substr(r.out.size() - want_hex.size()), want_hex);
  EXPECT_EQ(r.out.substr(0, 28), "\"1 << 4000\" base 0: result 1");
  EXPECT_NE(r.out.find(want_nested), std::string::npos);
}

TEST(Evalnum, WriteErrorIsReported) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Outcome r = run({"1+2"}, "/dev/full");
  EXPECT_EQ(r.err, "evalnum: error writing standard output\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
