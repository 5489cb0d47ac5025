#pragma once
// The writer of the ECD (the digital diary book): blocks 0, C, I, J, K and 9
// of one company and period from the options the export screen fills.
//
// The file is written to a temporary name in the destination folder and
// renamed to NomeArquivoECD(...) only when every register is out; any
// failure (the device, the database, a cancelled run) removes the temporary
// file and raises ErroExportacaoECD with a Portuguese message. Entries are
// read by a forward cursor in date order, so memory does not grow with the
// number of entries.
//
// Registers of later preparations (participants, auxiliary books,
// subaccounts, block K) come through FonteRegistrosECD; the default source
// has none, and a book that cannot be complete without them is refused
// naming what is missing.

#include "platform/legal/OpcoesExportacaoECD.h"
#include "platform/rtl/Excecao.h"
#include "platform/services/TIntegracao_Padrao_MGR.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

namespace zorv {

class Connection;
class SaidaRegistrosECD;

// A refused or failed export: the message is the one shown to the user.
class ErroExportacaoECD : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

// The registers other preparations own. Each call writes its registers (if
// any) through the sink; the default writes nothing.
class FonteRegistrosECD {
public:
    virtual ~FonteRegistrosECD() = default;
    // 0150 (with 0180 children): participants.
    virtual void Registros0150(Connection &, const OpcoesExportacaoECD &, SaidaRegistrosECD &) {}
    // I012 (with I015 children): auxiliary books.
    virtual void RegistrosI012(Connection &, const OpcoesExportacaoECD &, SaidaRegistrosECD &) {}
    // I053 under an I050 account: subaccounts of the account code given.
    virtual void RegistrosI053(Connection &, const OpcoesExportacaoECD &, const QString & /*codConta*/,
                               SaidaRegistrosECD &) {}
    // The records of block K between K001 and K990.
    virtual void RegistrosBlocoK(Connection &, const OpcoesExportacaoECD &, SaidaRegistrosECD &) {}
    // Whether the source can give what each register family needs; a form
    // that needs one the source lacks is refused.
    virtual bool TemParticipantes() const { return false; }
    virtual bool TemLivrosAuxiliares() const { return false; }
    virtual bool TemSubcontas() const { return false; }
    virtual bool TemConsolidacao() const { return false; }
};

class TExportacaoSpedZorvDBMGR : public TIntegracao_Padrao_MGR {
    Q_OBJECT
public:
    explicit TExportacaoSpedZorvDBMGR(QObject *owner = nullptr);
    ~TExportacaoSpedZorvDBMGR() override;

    // The connection to read from (default: Connection::defaultConnection()).
    void SetConnection(Connection *c) { m_conn = c; }
    void SetOpcoes(const OpcoesExportacaoECD &op) { m_opcoes = op; }
    const OpcoesExportacaoECD &Opcoes() const { return m_opcoes; }
    // The source of the registers of other preparations (not owned; null:
    // none).
    void SetFonte(FonteRegistrosECD *fonte) { m_fonte = fonte; }
    // Asked now and then while writing; answering true cancels the run.
    void SetCancelado(std::function<bool()> cancelado) { m_cancelado = std::move(cancelado); }

    // The writer's warning lines of the last run (accounts without
    // referential mapping, unbalanced transactions...).
    QStringList Avisos() const { return m_avisos; }
    // The full path of the file written by the last run ("" when none).
    QString ArquivoGerado() const { return m_arquivoGerado; }
    // The number of lines of the last file written.
    qint64 LinhasGeradas() const { return m_linhas; }

    // The file name the options give (NomeArquivoECD of the company, form
    // letter, year and month of the period's end).
    static QString NomeArquivo(const OpcoesExportacaoECD &op);
    // The layout version for a year ("9.00"); raises ErroExportacaoECD
    // naming the year when no layout covers it.
    static QString VersaoLeiaute(int ano);
    // Why the options cannot be written with the given source ("" when they
    // can): the form or the year refused, naming what is missing.
    static QString MotivoRecusa(const OpcoesExportacaoECD &op, const FonteRegistrosECD *fonte);

    // Writes the whole file to the device (open for writing). Raises
    // ErroExportacaoECD on refusal or failure. Returns the line count.
    // Warning lines are appended to avisos when given.
    static qint64 EscreverECD(Connection &c, const OpcoesExportacaoECD &op, QIODevice &dispositivo,
                              QStringList *avisos = nullptr, FonteRegistrosECD *fonte = nullptr,
                              const std::function<bool()> &cancelado = {});

    // Writes to the destination folder (Opcoes().pasta, or Arquivo() when
    // that is empty) under the temporary name, renames it at the end and
    // returns the final path. Raises ErroExportacaoECD on failure.
    QString Gerar();

protected:
    void Exporta() override;

private:
    Connection *m_conn = nullptr;
    OpcoesExportacaoECD m_opcoes;
    FonteRegistrosECD *m_fonte = nullptr;
    std::function<bool()> m_cancelado;
    QStringList m_avisos;
    QString m_arquivoGerado;
    qint64 m_linhas = 0;
};

} // namespace zorv
