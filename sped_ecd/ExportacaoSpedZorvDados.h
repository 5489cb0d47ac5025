#pragma once
// What the ECD export screen reads from the database and the small rules of
// its fields, apart from the widgets so that tests reach them headless:
// the lists it offers (formula plans, signing accountants, account levels,
// explanatory notes), the company's closings, and the texts its items and
// findings are made of.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorv {

class Connection;

namespace ecdtela {

// A formula plan offered for the J800 statements.
struct PlanoFormula {
    int codigo = 0;
    QString nome;
    int tipo = 0;       // BDTIPFOR
    bool cpc26 = false; // a DMPL in the CPC 26 structure
};
// The formula plans of the chart, and those of no chart, by code.
std::vector<PlanoFormula> PlanosFormula(Connection &c, int plano);
// "0000012 - Nome" (the code zero-padded to 7 digits).
QString ItemPlanoFormula(const PlanoFormula &p);
// Formula kinds whose statements carry an opening balance that may be the
// annual one (DFC and its relatives), unless the plan is a CPC 26 DMPL.
bool TemSaldoAnteriorAnual(int tipo, bool cpc26);

// An accountant who may sign the book besides the company's own: those of
// the qualifications that sign the verification term (910, 920).
struct Contador {
    int codigo = 0;
    QString nome;
};
std::vector<Contador> ContadoresAssinantes(Connection &c, int empresa);
QString ItemContador(const Contador &ct); // "12 - Nome"
// The codes of checked accountant items "12 - Nome", "15 - Outro" as "12,15".
QString CodigosContadores(const QStringList &itensMarcados);

// The deepest level of the chart's accounts (0 for an empty chart).
int NivelMaximo(Connection &c, int plano);
// "Analíticas", "Nível 2" ... "Nível <niveis>" (niveis = deepest level + 1).
QStringList ItensNiveis(int niveis);

// The explanatory-note templates (BDMODELO 0 with a text), by key.
struct NotaExplicativa {
    QString chave; // BDCHAVE zero-padded to 4 digits
    QString nome;
};
std::vector<NotaExplicativa> NotasExplicativas(Connection &c);

// Closing entries (kind 10) of the company in a book (1 fiscal, 2
// corporate; entries of both books count in each).
// Whether the company closes its year once: the year has closings, all in
// one month.
bool GetEncerramentoAnual(Connection &c, int empresa, int livro, int ano);
// The number of days with closings between the dates.
int GetQtdEncerramentosPeriodo(Connection &c, int empresa, int livro, const QDate &ini, const QDate &fim);

// "Início das atividades: dd/mm/aaaa Cidade/UF - CNPJ" of the company.
QString InformacaoEmpresa(Connection &c, int empresa);
// The company's CNPJ as registered (with its mask).
QString CnpjEmpresa(Connection &c, int empresa);

// ---- field rules --------------------------------------------------------------
// Items of cbSituacao and cbFinalidadeEscrituracao for the end year.
QStringList ItensSituacao(int anoFim);
QStringList ItensFinalidade(int anoFim, int situacao);
// The finality has only "Original"/"Substituta" (no NIRE of the replaced book).
bool FinalidadeSemNire(int anoFim, int situacao);

// An attachment item of clbListaArquivos: the document type's text up to and
// including its "- ", then the path ("010 - /tmp/notas.rtf").
QString ItemAnexo(const QString &tipoDocumento, const QString &arquivo);
// The path of an item (the text after its first "- ").
QString ArquivoDoItem(const QString &item);
bool AnexoNaLista(const QStringList &itens, const QString &arquivo);
// A rich-text file: it opens with "{\rtf".
bool VerificaArqRtf(const QString &arquivo);

// The account number a finding names: the digits after the first "conta"
// and the character following it, up to the next blank; 0 when the text
// speaks of no account (or of an accountant) or they are not a number.
int NumeroContaInconsistencia(const QString &texto);

// The quarter (1-4) of a date.
int Trimestre(const QDate &d);

} // namespace ecdtela
} // namespace zorv
