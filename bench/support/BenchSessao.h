#pragma once
// What the benchmark programs set up before they measure, as the host does
// before a screen or a task runs: the reference base opened with its
// migrations, the bench user and company of the session, the printed
// counts, and for the programs that measure one size per child process the
// command line and the children.

#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QObject;
class QTemporaryDir;
class QWidget;

namespace zorv {
class Connection;
class TfrRelatorio_Padrao_QZM;
}

namespace zorv::bench {

// The base in `db` opened with the migrations applied; null when `db` is
// empty (the generators failed).
std::unique_ptr<Connection> abreBase(const QString &db);

// The entries of every company in the base, and the kept balance rows.
long long lancamentosNaBase(Connection &c);
long long saldosMantidos(Connection &c);

// Runs the benchmarks the command line chose, after what was printed.
void executaBenchmarks();

// The bench user (code 1, "bench") when the base has none; `administrador`
// writes the full name and the administrator mark too.
void garanteUsuarioBench(Connection &c, bool administrador);

// The session's globals: user 1 "bench" in company `empresa`.
void sessaoDoBench(int empresa);

// What the host sets up before a screen prints with nobody there: the
// session's connection, the bench user as administrator in company 1, the
// framework's data modules (owned by `modulos`), a dialog service that ends
// the run on a message and no progress window.
void sessaoDeImpressao(Connection &c, QObject &modulos);

// Waits (2 s at most) until `tela` is the active window, as a screen the
// host's menu opened.
void ativa(QWidget *tela);

// Types `texto` into `edit` and leaves it with Tab, as a user does.
void digita(QLineEdit *edit, const QString &texto);

// The screen of class `classe` as the host's menu opens it: by class name,
// checked, shown; null when it may not open.
QWidget *abreTela(const QString &classe);

// Presses the PDF button of the report screen `tela` with `pdf` as the file
// the save dialog would ask for, closes the screen and gives the pages
// printed.
int imprimeEmPdf(TfrRelatorio_Padrao_QZM *tela, const QString &pdf);

// The base of `entradas` entries of a program that measures one size per
// child process: kept in ZORV_BENCH_DIR as ref_<entradas>.db (read through
// a copy in `tmp`) or made in `tmp` by the generators; empty when neither
// could be had.
QString baseDoTamanho(QTemporaryDir &tmp, long entradas);

// The child's side of a program that prints on one size of base: the base of
// `entradas` entries (baseDoTamanho) opened, the printing session over it
// (sessaoDeImpressao, the data modules owned by `modulos`), and `pdf`, when
// empty, the file `arquivo` in `tmp`; prints the base's path. Null when the
// base could not be had.
std::unique_ptr<Connection> abreImpressaoDoTamanho(QTemporaryDir &tmp, long entradas, QObject &modulos, QString &pdf,
                                                   const QString &arquivo);

// The first `quantas` entries of `empresa`, by key, that a bulk alteration
// may change (not late-dated, of no generated type, not posted to a
// branch), and with a credit account when `comCredito`; fewer when the base
// has fewer.
std::vector<std::pair<int, qint64>> chavesAlteraveis(Connection &c, int empresa, int quantas, bool comCredito = false);

// Analytic accounts `contas` that no entry uses, added to the chart of
// `empresa`: classified "9.<code>" and named `nome` followed by the code.
void contasSemUso(Connection &c, int empresa, const std::vector<int> &contas, const QString &nome);

// The main of a program that alters entries of company `empresa` on a copy
// of the reference base: the session's bench user in that company, the
// base's size printed, `prepara` run on it (false: `falhaPreparo` on the
// error output, exit 1), the benchmarks the command line chose, and at the
// end the verify command's check of the kept balances against a rebuild
// from the entries (exit 1 when they differ). `conexao` points at the base
// while it is open.
int mainAlteracaoNaReferencia(int argc, char **argv, int empresa, Connection *&conexao,
                              const std::function<bool(Connection &)> &prepara, const char *falhaPreparo);

// A program that measures each size of base in a child process of its own,
// so that its peak memory is its own:
//   programa [entries ...] [--runs N] [--pdf file.pdf]
// The child (--um and one size) runs `umTamanho(entradas, execucoes, pdf)`;
// the parent prints the machine, runs a child per size (100000 and 1000000
// by default) and prints whether the goals `metas` were met in every one.
// Makes the application (offscreen when no platform is named); returns the
// exit code.
int mainPorTamanho(int argc, char **argv, const std::function<int(long, int, QString)> &umTamanho,
                   const char *metas);

} // namespace zorv::bench
